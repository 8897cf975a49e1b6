/*
 * Splits an isql-style script into single statements and runs them. splitSqlScript scans
 * characters, copying quoted runs whole, dropping comments, and cutting a statement wherever the
 * current terminator appears. The finish lambda trims each piece, applies SET TERM by swapping the
 * terminator, and discards dialect and COMMIT lines. createDatabaseFromScript reads the file,
 * creates the database, connects, runs the statements in order and disconnects.
 */
#include "data/sqlscript.h"

#include "data/connection.h"
#include "data/fberror.h"

#include <QFile>
#include <QRegularExpression>

namespace fb {

QStringList splitSqlScript(const QString &script)
{
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dropped(
        QStringLiteral("^(SET\\s+SQL\\s+DIALECT\\s+\\d+|COMMIT(\\s+WORK)?)$"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    QString term = QStringLiteral(";");
    QString cur;
    const qsizetype n = script.size();
    // A SET TERM line is itself ended by the old terminator: "SET TERM ^ ;" makes "^" the
    // terminator until a later "SET TERM ; ^".
    auto finish = [&] {
        const QString stmt = cur.trimmed();
        cur.clear();
        if (stmt.isEmpty())
            return;
        if (const auto m = setTerm.match(stmt); m.hasMatch()) {
            term = m.captured(1);
            return;
        }
        if (dropped.match(stmt).hasMatch())
            return;
        out << stmt;
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = script[i];
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            // A doubled quote is an escape and is stepped over as a pair; the loop stops on a lone
            // closing quote, or at the end if the quote is never closed.
            while (j < n && !(script[j] == c && !(j + 1 < n && script[j + 1] == c)))
                j += (script[j] == c) ? 2 : 1;
            j = qMin(j + 1, n);
            cur += QStringView(script).mid(i, j - i);
            i = j;
        } else if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            // Comments are removed from the statement text; the scan resumes at the newline, which
            // is then copied like any other character.
            qsizetype j = script.indexOf(u'\n', i);
            i = j < 0 ? n : j;
        } else if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            qsizetype j = script.indexOf(QStringLiteral("*/"), i + 2);
            i = j < 0 ? n : j + 2;
        } else if (QStringView(script).mid(i, term.size()) == term) {
            finish();
            i += term.size();
        } else {
            cur += c;
            ++i;
        }
    }
    // Text after the last terminator still becomes a statement.
    finish();
    return out;
}

void runSqlScript(Connection &connection, const QString &script)
{
    for (const QString &stmt : splitSqlScript(script))
        connection.executeImmediate(stmt);
}

void createDatabaseFromScript(const QString &databasePath, const QString &scriptPath,
                              const QString &server, const QString &user, const QString &password)
{
    QFile f(scriptPath);
    // The file is read before the database is created, so an unreadable script leaves no new
    // database behind.
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Şema dosyası okunamadı: %1").arg(scriptPath));
    const QString script = QString::fromUtf8(f.readAll());
    Connection::createDatabase(databasePath, server, user, password);
    Connection c(QStringLiteral("script"));
    c.setServer(server);
    c.setDatabaseName(databasePath);
    c.setUser(user);
    c.setPassword(password);
    c.connect();
    runSqlScript(c, script);
    c.disconnect();
}

} // namespace fb
