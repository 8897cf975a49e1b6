/*
 * Unit tests for the ks path helpers. They cover where the program and settings folders lie,
 * case-insensitive lookup of settings files and of relative paths under a base folder, and joining
 * path pieces written with either separator. They also cover deciding whether a string is a bare
 * file name. QtTest calls cleanup after every test function, so an overridden program folder never
 * carries from one test into the next. Files are made in QTemporaryDir folders, which are deleted
 * when each test returns.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Creates an empty file, or truncates an existing one, by opening it for writing; it is closed
// when f leaves scope. On failure QVERIFY records the failure and returns only from this helper,
// so the calling test keeps running.
void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

class TestPaths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { ks::setProgramDirForTests(QString()); }

    void programDirIsTheExecutablesFolder()
    {
        // With no override the program folder is the executable's folder. Once overridden, the
        // settings folder is the given folder plus /Ayarlar.
        QCOMPARE(ks::programDir(), QCoreApplication::applicationDirPath());
        ks::setProgramDirForTests(u"/opt/kavrin"_s);
        QCOMPARE(ks::programDir(), u"/opt/kavrin"_s);
        QCOMPARE(ks::settingsDir(), u"/opt/kavrin/Ayarlar"_s);
    }

    void settingsFileIgnoresCase()
    {
        QTemporaryDir dir;
        // The settings folder follows the program folder, so it is pointed at a temporary folder
        // whose Ayarlar subfolder must exist before any lookup.
        ks::setProgramDirForTests(dir.path());
        const QString ayarlar = dir.filePath(u"Ayarlar"_s);
        QVERIFY(QDir().mkpath(ayarlar));
        // Nothing there yet: the name as given.
        QCOMPARE(ks::settingsFile(u"acilis.ini"_s), ayarlar + u"/acilis.ini"_s);
        // Once Acilis.ini exists, any casing of the requested name resolves to the spelling on
        // disk, not the spelling asked for.
        touch(ayarlar + u"/Acilis.ini"_s);
        QCOMPARE(ks::settingsFile(u"acilis.ini"_s), ayarlar + u"/Acilis.ini"_s);
        QCOMPARE(ks::settingsFile(u"ACILIS.INI"_s), ayarlar + u"/Acilis.ini"_s);
        // Both spellings on disk: every spelling still finds the same one.
        touch(ayarlar + u"/acilis.ini"_s);
        // With two files that differ only in case, the test does not pin which one wins, only that
        // every spelling agrees.
        QCOMPARE(ks::settingsFile(u"acilis.ini"_s), ks::settingsFile(u"Acilis.ini"_s));
        QCOMPARE(ks::settingsFile(u"ACILIS.ini"_s), ks::settingsFile(u"Acilis.ini"_s));
    }

    void resolvesEveryComponent()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(u"Bos_Data"_s));
        touch(dir.filePath(u"Bos_Data/DATA.FDB"_s));
        touch(dir.filePath(u"20240102103000.Fdb"_s));
        // Each component is matched case-insensitively on its own, and a backslash in the relative
        // part counts as a separator, so bos_data\data.fdb finds Bos_Data/DATA.FDB.
        QCOMPARE(ks::resolveCaseInsensitive(dir.path(), u"bos_data\\data.fdb"_s),
                 dir.filePath(u"Bos_Data/DATA.FDB"_s));
        QCOMPARE(ks::resolveCaseInsensitive(dir.path(), u"20240102103000.FDB"_s),
                 dir.filePath(u"20240102103000.Fdb"_s));
        // When a component is missing (yok), it and the rest are kept as written, joined under the
        // base.
        QCOMPARE(ks::resolveCaseInsensitive(dir.path(), u"yok/Bos_Data"_s),
                 dir.filePath(u"yok/Bos_Data"_s));
    }

    void joinPath_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << u"/data"_s << u"FIRMA.FDB"_s << u"/data/FIRMA.FDB"_s;
        QTest::newRow("trailing slash") << u"/data/"_s << u"FIRMA.FDB"_s << u"/data/FIRMA.FDB"_s;
        QTest::newRow("trailing backslash")
            << u"C:\\Veri\\"_s << u"FIRMA.FDB"_s << u"C:\\Veri/FIRMA.FDB"_s;
        QTest::newRow("leading separator")
            << u"/data"_s << u"\\FIRMA.FDB"_s << u"/data/FIRMA.FDB"_s;
        // A bare root keeps its single slash instead of being stripped to nothing.
        QTest::newRow("root") << u"/"_s << u"x"_s << u"/x"_s;
        // An empty left part gives the right part unchanged, with no leading slash.
        QTest::newRow("empty left") << QString() << u"FIRMA.FDB"_s << u"FIRMA.FDB"_s;
    }

    void joinPath()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, expected);
        QCOMPARE(ks::joinPath(a, b), expected);
    }

    void joinPathMany()
    {
        // The many-part form keeps the same rules at every joint, so the trailing slash of Sablon/
        // is not doubled.
        QCOMPARE(ks::joinPath(u"/p"_s, u"Rapor"_s, u"Sablon/"_s, u"Senet_A4.fr3"_s),
                 u"/p/Rapor/Sablon/Senet_A4.fr3"_s);
    }

    // A bare name is one non-empty component. It has no slash, backslash, drive prefix or
    // wildcard, no C0 or C1 control character, is not only blanks, and has no dot-dot anywhere. A
    // leading dot, non-ASCII letters and inner blanks are allowed.
    void isBareFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bare");
        QTest::newRow("company database") << u"20240102103000.FDB"_s << true;
        QTest::newRow("Turkish letters and blanks") << u"Şirket Verisi.fdb"_s << true;
        QTest::newRow("hidden-style name") << u".fdb"_s << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blanks only") << u"   "_s << false;
        QTest::newRow("dot") << u"."_s << false;
        QTest::newRow("dot dot") << u".."_s << false;
        QTest::newRow("dot dot inside") << u"a..b.fdb"_s << false;
        QTest::newRow("slash") << u"sub/DATA.FDB"_s << false;
        QTest::newRow("backslash") << u"sub\\DATA.FDB"_s << false;
        QTest::newRow("absolute") << u"/etc/passwd"_s << false;
        QTest::newRow("drive letter") << u"C:DATA.FDB"_s << false;
        QTest::newRow("drive path") << u"C:\\DATA.FDB"_s << false;
        QTest::newRow("wildcard") << u"*.FDB"_s << false;
        QTest::newRow("tab") << u"a\tb.fdb"_s << false;
        QTest::newRow("newline") << u"a.fdb\n"_s << false;
        // The _s literal keeps its full length, so the name is three characters with a NUL in the
        // middle.
        QTest::newRow("nul") << QString(u"a\0b"_s) << false;
        QTest::newRow("C1 control") << u"a\u0085b"_s << false;
    }

    void isBareFileName()
    {
        QFETCH(QString, name);
        QFETCH(bool, bare);
        QCOMPARE(ks::isBareFileName(name), bare);
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "test_paths.moc"
