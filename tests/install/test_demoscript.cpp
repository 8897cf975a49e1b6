// scripts/demo-data.sh, the part of scripts/run.sh that makes the demo data folder: the demo's
// sign-in is shown on every run, not only the first, and is kept in a file of the demo folder
// that the script names, never in the program's settings files.
#include "tests/support/testdb.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// Each test gets a fresh program folder, holding the setup program and the SQL templates, and a
// separate work folder where the script makes demo-data.
class TestDemoScript : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> program;
    std::unique_ptr<QTemporaryDir> work;

    QString data() const { return work->path() + u"/demo-data"_s; }
    QString signInFile() const { return data() + u"/demo-giris.txt"_s; }

    struct Run
    {
        int code = -1;
        QString out;
        QString err;
    };

    // Runs the script with bash from the work folder, passing the program folder and the data
    // folder. It waits 30 s to start and 10 min to finish, otherwise it aborts the whole run with
    // qFatal. An abnormal exit gives code -1.
    Run runScript() const
    {
        QProcess p;
        p.setWorkingDirectory(work->path());
        p.start(u"bash"_s,
                {ks::test::sourceDir() + u"/scripts/demo-data.sh"_s, program->path(), data()});
        if (!p.waitForStarted(30000) || !p.waitForFinished(600000))
            qFatal("scripts/demo-data.sh did not run");
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // Finds the first line reading "Şifre:" plus a token without spaces, leading blanks allowed.
    // MultilineOption anchors ^ and $ per line. Returns empty when there is no such line.
    static QString passwordIn(const QString &out)
    {
        const auto m =
            QRegularExpression(u"^\\s*Şifre: (\\S+)$"_s, QRegularExpression::MultilineOption)
                .match(out);
        return m.hasMatch() ? m.captured(1) : QString();
    }

    // Every byte of every file under dir.
    static QByteArray allBytesUnder(const QString &dir)
    {
        QByteArray all;
        QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            // Files that cannot be opened are skipped.
            if (f.open(QIODevice::ReadOnly))
                all += f.readAll();
        }
        return all;
    }

    void setTemplateSchema(bool broken) const
    {
        const QString target = program->path() + u"/sql/data.sql"_s;
        // Removed first because QFile::copy does not overwrite. The broken variant holds one
        // invalid statement, so the script fails.
        QFile::remove(target);
        if (!broken) {
            QVERIFY(QFile::copy(ks::test::sourceDir() + u"/install/sql/data.sql"_s, target));
            return;
        }
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("CREATE TABLE BOZUK (;\n");
    }

private Q_SLOTS:
    void init()
    {
        program = std::make_unique<QTemporaryDir>();
        work = std::make_unique<QTemporaryDir>();
        // KS_PROGRAM_DIR must name the folder where the setup program is staged.
        const QString staged = qEnvironmentVariable("KS_PROGRAM_DIR");
        QVERIFY(QFile::copy(staged + u"/kavrin-senet-setup"_s,
                            program->path() + u"/kavrin-senet-setup"_s));
        QVERIFY(QDir(program->path()).mkpath(u"sql"_s));
        QVERIFY(QFile::copy(ks::test::sourceDir() + u"/install/sql/firma.sql"_s,
                            program->path() + u"/sql/firma.sql"_s));
        setTemplateSchema(false);
    }
    void cleanup()
    {
        work.reset();
        program.reset();
    }

    void signInShownOnEveryRun()
    {
        const Run first = runScript();
        QVERIFY2(first.code == 0, qPrintable(first.err));
        const QString password = passwordIn(first.out);
        QVERIFY2(!password.isEmpty(), qPrintable(first.out));
        QVERIFY(first.out.contains(u"Firma kodu: DEMO"_s));
        QVERIFY(first.out.contains(u"Kullanıcı adı: admin"_s));
        QVERIFY(first.out.contains(signInFile()));

        // Two more runs on the existing folder must print the same password and name the file that
        // keeps it.
        for (int again = 0; again < 2; ++again) {
            const Run next = runScript();
            QVERIFY2(next.code == 0, qPrintable(next.err));
            QCOMPARE(passwordIn(next.out), password);
            QVERIFY(next.out.contains(u"Kullanıcı adı: admin"_s));
            QVERIFY(next.out.contains(u"Firma kodu: DEMO"_s));
            QVERIFY(next.out.contains(signInFile())); // where it is kept, named
        }

        // Kept in the demo folder for its owner only; never in the program's settings.
        QFile kept(signInFile());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QVERIFY(kept.readAll().contains(password.toUtf8()));
        // Every group and other permission bit must be cleared.
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFile::permissions(signInFile()) & others, QFileDevice::Permissions());
        QVERIFY(QFileInfo::exists(program->path() + u"/Ayarlar/Db_Ayar.ini"_s));
        // Ayarlar holds Db_Ayar.ini, yet no file under it may contain the password bytes.
        QVERIFY(!allBytesUnder(program->path() + u"/Ayarlar"_s).contains(password.toUtf8()));
    }

    // A first run that fails leaves nothing behind, so the next run makes the folder.
    void failedFirstRunIsRetried()
    {
        // The broken template makes the first run fail. Neither the database nor the sign-in file
        // may remain, and the next run with the good template must succeed.
        setTemplateSchema(true);
        const Run failed = runScript();
        QVERIFY(failed.code != 0);
        QVERIFY(!QFileInfo::exists(data() + u"/FIRMA.FDB"_s));
        QVERIFY(!QFileInfo::exists(signInFile()));

        setTemplateSchema(false);
        const Run next = runScript();
        QVERIFY2(next.code == 0, qPrintable(next.err));
        QVERIFY(!passwordIn(next.out).isEmpty());
        QVERIFY(QFileInfo::exists(signInFile()));
    }
};

QTEST_GUILESS_MAIN(TestDemoScript)
#include "test_demoscript.moc"
