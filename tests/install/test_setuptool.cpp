// The setup tool as a person runs it: a copy of kavrin-senet-setup in a program folder of
// its own (so the staged program folder is never touched), run as a process on temporary
// folders. A setup that fails half-way takes back what it made and the same command then
// succeeds; arguments no setup should run with are refused before anything is made.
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

namespace {

// Outcome of one tool run: the exit code (-1 when the process did not end normally) and its
// standard output and error, decoded as UTF-8.
struct Run
{
    int code = -1;
    QString out;
    QString err;
};

// Every file and folder under dir, relative to it, sorted.
QStringList tree(const QString &dir)
{
    QStringList out;
    // Hidden and system entries are listed too, so nothing left behind escapes a comparison.
    // Sorting makes two listings comparable whatever order the iterator yields.
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}

} // namespace

// Each test gets a fresh program folder holding a copy of the tool and its two SQL scripts, plus a
// fresh work folder. The program folder is also where the tool writes Ayarlar, and both folders
// are dropped in cleanup.
class TestSetupTool : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> program; // the tool's own program folder
    std::unique_ptr<QTemporaryDir> work;    // working folder and targets
    // Path of the copied tool inside the program folder.
    QString tool;

    QString sqlSource(const QString &name) const
    {
        return ks::test::sourceDir() + u"/install/sql/"_s + name;
    }
    // The settings file the tool writes beside itself. checkBuilt verifies that it names the data
    // folder.
    QString dbAyar() const { return program->path() + u"/Ayarlar/Db_Ayar.ini"_s; }

    // Starts the tool in the work folder and writes any input to its stdin. Stdin is then closed,
    // so a tool reading it sees end of file instead of waiting. If the tool does not start within
    // 30 s or finish within 300 s, the whole test run aborts.
    Run run(const QStringList &args, const QByteArray &input = {}) const
    {
        QProcess p;
        p.setWorkingDirectory(work->path());
        p.start(tool, args);
        if (!p.waitForStarted(30000))
            qFatal("the setup tool did not start: %s", qPrintable(tool));
        if (!input.isEmpty())
            p.write(input);
        p.closeWriteChannel();
        if (!p.waitForFinished(300000))
            qFatal("the setup tool did not finish");
        Run r;
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    void breakTemplateSchema() const
    {
        // Replaces the program's data.sql with a statement that cannot parse. The template step
        // then fails after the registry has been made.
        QFile::remove(program->path() + u"/sql/data.sql"_s);
        QFile f(program->path() + u"/sql/data.sql"_s);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("CREATE TABLE BOZUK (;\n");
    }
    void mendTemplateSchema() const
    {
        // Copies the script back from the source tree, returning the program folder to the state
        // init left it in.
        QFile::remove(program->path() + u"/sql/data.sql"_s);
        QVERIFY(QFile::copy(sqlSource(u"data.sql"_s), program->path() + u"/sql/data.sql"_s));
    }

    void checkBuilt(const QString &data, const Run &r) const
    {
        // Checks exit 0, the registry and the template, exactly two *.Fdb matches, and a
        // Db_Ayar.ini containing the cleaned data path.
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(QFileInfo::exists(data + u"/FIRMA.FDB"_s));
        QVERIFY(QFileInfo::exists(data + u"/Bos_Data/DATA.FDB"_s));
        const QStringList companies = QDir(data).entryList({u"*.Fdb"_s}, QDir::Files, QDir::Name);
        QCOMPARE(companies.size(), 2); // FIRMA.FDB and the company's (the filter ignores case)
        QFile ini(dbAyar());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(ini.readAll().contains(QDir::cleanPath(data).toUtf8()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Every test copies the tool from KS_PROGRAM_DIR, so the run stops here if the variable is
        // unset or the tool has not been built.
        const QString staged = qEnvironmentVariable("KS_PROGRAM_DIR");
        QVERIFY2(!staged.isEmpty(), "KS_PROGRAM_DIR is not set");
        QVERIFY2(QFileInfo::exists(staged + u"/kavrin-senet-setup"_s),
                 "build the kavrin-senet-setup target first");
    }

    void init()
    {
        // New folders for each test, so one test's leftovers cannot affect the next. Because the
        // tool runs from this copy, whatever it writes beside itself never lands in the staged
        // folder.
        program = std::make_unique<QTemporaryDir>();
        work = std::make_unique<QTemporaryDir>();
        tool = program->path() + u"/kavrin-senet-setup"_s;
        QVERIFY(
            QFile::copy(qEnvironmentVariable("KS_PROGRAM_DIR") + u"/kavrin-senet-setup"_s, tool));
        QVERIFY(QDir(program->path()).mkdir(u"sql"_s));
        for (const QString &name : {u"firma.sql"_s, u"data.sql"_s})
            QVERIFY(QFile::copy(sqlSource(name), program->path() + u"/sql/"_s + name));
    }

    void cleanup()
    {
        // The work folder is dropped before the program folder. Each QTemporaryDir deletes its
        // contents when destroyed.
        work.reset();
        program.reset();
    }

    void failedHalfWay_data()
    {
        // Each row names the step that fails, whether the target already held a user's file, and
        // the target relative to the work folder. The a/b/veri row checks that parent folders the
        // tool created are removed too.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("folderExisted");
        QTest::addColumn<QString>("target"); // under the work folder
        // The registry is made, then the template's schema fails.
        QTest::newRow("template schema, new folder") << "schema" << false << "veri";
        QTest::newRow("template schema, new parents") << "schema" << false << "a/b/veri";
        QTest::newRow("template schema, folder of the user's") << "schema" << true << "veri";
        // Every database is made, then Db_Ayar.ini cannot be written (it is a folder).
        QTest::newRow("settings unwritable, new folder") << "settings" << false << "veri";
        QTest::newRow("settings unwritable, folder of the user's") << "settings" << true << "veri";
    }

    void failedHalfWay()
    {
        QFETCH(QString, failure);
        QFETCH(bool, folderExisted);
        QFETCH(QString, target);
        const QString data = work->path() + u'/' + target;
        // A folder that existed before, with a file of the user's in it, must survive the
        // rollback.
        if (folderExisted) {
            QVERIFY(QDir().mkpath(data));
            QFile own(data + u"/notlarım.txt"_s);
            QVERIFY(own.open(QIODevice::WriteOnly));
            own.write("benim\n");
        }
        // Snapshots taken before the fault is planted. The work folder must come back to
        // workBefore. The program folder must stay at programBroken, since the planted fault is
        // the test's own and the tool must not remove it.
        const QStringList workBefore = tree(work->path());
        const QStringList programBefore = tree(program->path());
        if (failure == u"schema"_s) {
            breakTemplateSchema();
        } else {
            // A directory at the settings file's path makes the final write fail after every
            // database already exists.
            QVERIFY(QDir().mkpath(dbAyar())); // a folder where the file should be
        }
        const QStringList programBroken = tree(program->path());

        const QStringList args{u"--data"_s, data, u"--demo"_s, u"20"_s};
        const Run failed = run(args);
        // Exit code 1 marks a failed setup, distinct from the 2 used for refused arguments.
        QCOMPARE(failed.code, 1);
        // Only what it made is gone: the user's folder and file stay, nothing else is left.
        QCOMPARE(tree(work->path()), workBefore);
        QCOMPARE(tree(program->path()), programBroken);
        // The error text starts with Hata: and reports the rollback. Nothing is printed on
        // standard output.
        QVERIFY2(failed.err.startsWith(u"Hata: "_s), qPrintable(failed.err));
        QVERIFY2(failed.err.contains(u"geri alındı"_s), qPrintable(failed.err));
        QVERIFY(failed.out.isEmpty());

        // Put right, the same command succeeds.
        if (failure == u"schema"_s)
            mendTemplateSchema();
        else
            QVERIFY(QDir(program->path() + u"/Ayarlar"_s).removeRecursively()); // the test's
        // With the fault removed, the program folder must match its state before the test, so the
        // retry runs under the same conditions as a fresh setup.
        QCOMPARE(tree(program->path()), programBefore);
        const Run retried = run(args);
        checkBuilt(data, retried);
        // No password was supplied, so the successful retry prints a generated password line.
        QVERIFY(retried.out.contains(u"Şifre: "_s));
        // The user's own file is still there after a successful setup into the existing folder.
        if (folderExisted)
            QVERIFY(QFileInfo::exists(data + u"/notlarım.txt"_s));
    }

    // A finished data folder is never touched again, and a refusal takes nothing away.
    void secondRunRefusedKeepsTheFolder()
    {
        const QString data = work->path() + u"/veri"_s;
        // The first run must succeed. Its tree is the baseline that the refused second run must
        // leave unchanged.
        checkBuilt(data, run({u"--data"_s, data}));
        const QStringList before = tree(data);
        const Run again = run({u"--data"_s, data});
        QCOMPARE(again.code, 1);
        QVERIFY2(again.err.contains(u"FIRMA.FDB"_s), qPrintable(again.err));
        QCOMPARE(tree(data), before);
    }

    void refusedArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("says"); // part of the Turkish message
        // The data function runs before init creates the work folder, so rows carry a placeholder
        // that refusedArguments replaces.
        const QString data = u"<work>/veri"_s;
        QTest::newRow("no --data") << QStringList{} << QByteArray() << "--data";
        QTest::newRow("--data empty") << QStringList{"--data", ""} << QByteArray() << "boş";
        QTest::newRow("--data blank") << QStringList{"--data", "  "} << QByteArray() << "boş";
        QTest::newRow("--data without a value")
            << QStringList{"--data"} << QByteArray() << "--data seçeneğinin değeri eksik";
        // 2147483647 fits an int but is still refused. 99999999999 does not fit an int. 1000001 is
        // refused as above the limit.
        QTest::newRow("--demo overflowing")
            << QStringList{"--data", data, "--demo", "2147483647"} << QByteArray() << "--demo";
        QTest::newRow("--demo beyond int")
            << QStringList{"--data", data, "--demo", "99999999999"} << QByteArray() << "--demo";
        QTest::newRow("--demo above the limit")
            << QStringList{"--data", data, "--demo", "1000001"} << QByteArray() << "--demo";
        QTest::newRow("--demo negative")
            << QStringList{"--data", data, "--demo", "-1"} << QByteArray() << "--demo";
        QTest::newRow("--demo not a number")
            << QStringList{"--data", data, "--demo", "beş"} << QByteArray() << "--demo";
        QTest::newRow("--demo empty")
            << QStringList{"--data", data, "--demo", ""} << QByteArray() << "--demo";
        QTest::newRow("--company empty")
            << QStringList{"--data", data, "--company", ""} << QByteArray() << "Firma kodu";
        // Company codes are refused when empty, when they start with a blank, when they contain a
        // tab, or at 51 characters. limitsAccepted shows that 50 passes.
        QTest::newRow("--company with blanks")
            << QStringList{"--data", data, "--company", " DEMO"} << QByteArray() << "Firma kodu";
        QTest::newRow("--company too long")
            << QStringList{"--data", data, "--company", QString(51, u'Ş')} << QByteArray()
            << "Firma kodu";
        QTest::newRow("--company with a tab")
            << QStringList{"--data", data, "--company", "DE\tMO"} << QByteArray() << "Firma kodu";
        // User names are refused when empty or at 101 characters. limitsAccepted shows that 100
        // passes.
        QTest::newRow("--user empty")
            << QStringList{"--data", data, "--user", ""} << QByteArray() << "Kullanıcı adı";
        QTest::newRow("--user too long")
            << QStringList{"--data", data, "--user", QString(101, u'ı')} << QByteArray()
            << "Kullanıcı adı";
        // A single newline on stdin counts as an empty password.
        QTest::newRow("empty password on stdin")
            << QStringList{"--data", data, "--password-stdin"} << QByteArray("\n") << "şifre";
        QTest::newRow("unknown option") << QStringList{"--data", data, "--firma", "X"}
                                        << QByteArray() << "bilinmeyen seçenek: --firma";
        QTest::newRow("stray argument")
            << QStringList{"--data", data, "fazla"} << QByteArray() << "fazla";
        // --settings-only needs an existing registry in the data folder. Without one, it is
        // refused like a bad argument.
        QTest::newRow("settings only, no registry there")
            << QStringList{"--data", data, "--settings-only"} << QByteArray() << "FIRMA.FDB";
    }

    void refusedArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QString, says);
        // Swaps the placeholder for this test's work folder.
        for (QString &a : args)
            a.replace(u"<work>"_s, work->path());
        const Run r = run(args, input);
        // Exit 2 means the arguments were refused before anything was made.
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.startsWith(u"Hata: "_s), qPrintable(r.err));
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        // Nothing made: not the data folder, not in the working folder, not Ayarlar.
        QCOMPARE(tree(work->path()), QStringList{});
        QVERIFY(!QFileInfo::exists(program->path() + u"/Ayarlar"_s));
    }

    // The largest accepted numbers and names go through to a data folder.
    void limitsAccepted()
    {
        const QString data = work->path() + u"/veri"_s;
        // 50 Ş and 100 ı are the longest values accepted, against the 51 and 101 refused in
        // refusedArguments.
        const Run r = run({u"--data"_s, data, u"--company"_s, QString(50, u'Ş'), u"--user"_s,
                           QString(100, u'ı'), u"--password-stdin"_s},
                          "Gizli Şifre 1\n");
        checkBuilt(data, r);
        // A password read from stdin is not echoed, and no password line is printed at all.
        QVERIFY(!r.out.contains(u"Gizli"_s)); // a password given is not echoed
        QVERIFY(!r.out.contains(u"Şifre"_s));
    }
};

QTEST_GUILESS_MAIN(TestSetupTool)
#include "test_setuptool.moc"
