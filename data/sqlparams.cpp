/*
 * Rewrites SQL with ":name" parameters into positional "?" markers in one left-to-right scan.
 * Quoted strings, quoted identifiers, line comments and block comments are copied through whole,
 * so a colon inside them never starts a parameter. Each parameter name is upper-cased and appended
 * to the name list, so the n-th name belongs to the n-th '?'.
 */
#include "data/sqlparams.h"

namespace fb {

namespace {
bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}
// Digits and '$' may only follow the first character, so ":1" or ":$x" stays literal text.
bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}
} // namespace

ParsedSql parseNamedParameters(const QString &sql)
{
    ParsedSql out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // A quoted run ends at the next unpaired quote of the same kind ('' is an escaped ').
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unclosed quote runs to the end of the text: for "'ab" the scan stops with j == n,
            // and qMin keeps end at n.
            const qsizetype end = qMin(j + 1, n);
            out.sql += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            out.sql += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out.sql += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u':' && i + 1 < n && isNameStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isNamePart(sql[j]))
                ++j;
            // For "id = :Id OR p = :id" the output is "id = ? OR p = ?" with names ID and ID.
            out.names << sql.mid(i + 1, j - i - 1).toUpper();
            out.sql += u'?';
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

} // namespace fb
