// Database settings and the registry module: where the databases are, which names are refused.
#include "data/connection.h"
#include "data/datamodul_firma.h"
#include "data/dataset.h"
#include "data/dbsettings.h"
#include "data/fberror.h"
#include "data/transaction.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "tests/support/testdb.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace ks;

// Tests of DbSettings that point the program folder at a temporary directory, so that the
// Ayarlar/Db_Ayar.ini written here is the file DbSettings::load reads.
class TestDbSettings : public QObject
{
    Q_OBJECT
    QTemporaryDir program;

    // Writes the given bytes unconverted, so each test controls the file's encoding. It creates
    // the Ayarlar folder first, since the open fails without it.
    void writeDbAyar(const QByteArray &cp1254Bytes)
    {
        QDir(program.path()).mkpath(QStringLiteral("Ayarlar"));
        QFile f(program.path() + QStringLiteral("/Ayarlar/Db_Ayar.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(cp1254Bytes);
    }

private Q_SLOTS:
    // The program folder is set once, before any test runs, and cleanupTestCase passes an empty
    // path once all tests are done.
    void initTestCase() { setProgramDirForTests(program.path()); }
    void cleanupTestCase() { setProgramDirForTests({}); }

    void readsTheSettingsFile()
    {
        // "Veri Tabanı Yol" with the dotless ı as one cp1254 byte (0xFD).
        writeDbAyar("[db_yol]\r\nVeri Taban\xFD Yol=/veri/klasor\r\nSunucu=dbhost/3051\r\n");
        // The section is written as [db_yol] here and as [DB_YOL] below, and both files are read,
        // so the section name is matched regardless of case.
        DbSettings s = DbSettings::load();
        QCOMPARE(s.dataFolder, QStringLiteral("/veri/klasor"));
        QCOMPARE(s.server, QStringLiteral("dbhost/3051"));
        // The file has no Sifre key, so the password is the default. The same default comes back
        // below, when the file has been removed.
        QCOMPARE(s.password, QStringLiteral("quillbank"));
        // registryPath appends "/FIRMA.FDB" in upper case, while companyPath appends ".Fdb" to the
        // data name.
        QCOMPARE(s.registryPath(), QStringLiteral("/veri/klasor/FIRMA.FDB"));
        fb::Connection c(QStringLiteral("c"));
        // apply joins server and path with a colon: "dbhost/3051" + ":" +
        // "/veri/klasor/2026_10_30_00.Fdb".
        s.apply(c, s.companyPath(QStringLiteral("2026_10_30_00")));
        QCOMPARE(c.connectString(), QStringLiteral("dbhost/3051:/veri/klasor/2026_10_30_00.Fdb"));

        // QFile's WriteOnly mode truncates, so the folder and server keys of the first file are
        // gone and both read back empty.
        writeDbAyar("[DB_YOL]\r\nSifre=gizli\r\n");
        s = DbSettings::load();
        QVERIFY(s.dataFolder.isEmpty());
        QCOMPARE(s.password, QStringLiteral("gizli"));
        QVERIFY(s.server.isEmpty());
        // With no settings file at all, load still returns normally, with an empty folder and the
        // default password.
        QFile::remove(program.path() + QStringLiteral("/Ayarlar/Db_Ayar.ini"));
        s = DbSettings::load();
        QVERIFY(s.dataFolder.isEmpty());
        QCOMPARE(s.password, QStringLiteral("quillbank"));
    }

    // Each row pairs a data name with whether companyPath should accept it. Separators, parent
    // references, a drive prefix and the empty name are all expected to be refused.
    void refusesDataYolThatIsNotABareName_data()
    {
        QTest::addColumn<QString>("dataYol");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("made by the program") << "2026_10_30_00" << true;
        // Non-ASCII letters count as part of a bare name.
        QTest::newRow("turkish letters") << "Şirket_ağı" << true;
        QTest::newRow("parent") << "../2026_10_30_00" << false;
        QTest::newRow("dots only") << ".." << false;
        QTest::newRow("slash") << "alt/veri" << false;
        QTest::newRow("backslash") << "alt\\veri" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        // This name holds no slash at all, so it passes only if the colon of a drive prefix is
        // checked on its own.
        QTest::newRow("drive") << "C:veri" << false;
        QTest::newRow("empty") << "" << false;
    }
    void refusesDataYolThatIsNotABareName()
    {
        QFETCH(QString, dataYol);
        QFETCH(bool, accepted);
        DbSettings s;
        // No file of that name exists under /veri, so an accepted name comes back as "/veri/" +
        // name + ".Fdb".
        s.dataFolder = QStringLiteral("/veri");
        try {
            const QString path = s.companyPath(dataYol);
            QVERIFY(accepted);
            QCOMPARE(path, QStringLiteral("/veri/") + dataYol + QStringLiteral(".Fdb"));
        } catch (const ks::Error &e) {
            QVERIFY2(!accepted, qPrintable(e.message()));
            QVERIFY(e.message().contains(QStringLiteral("geçersiz")));
        }
    }

    void companyFileMatchedWithoutRegardToCase()
    {
        test::TestData td;
        // The program names the file ".Fdb"; a copy named ".FDB" is the same file to it.
        const QString upper = td.dataFolder() + QStringLiteral("/2026_10_30_00.FDB");
        // The rename can only succeed if td.companyPath() names an existing file; after it, the
        // file on disk ends in ".FDB".
        QVERIFY(QFile::rename(td.companyPath(), upper));
        DbSettings s;
        s.dataFolder = td.dataFolder();
        // companyPath returns the spelling found on disk rather than the ".Fdb" it would otherwise
        // build, so the connect below opens the renamed file.
        QCOMPARE(s.companyPath(QStringLiteral("2026_10_30_00")), upper);
        fb::Connection c(QStringLiteral("c"));
        // The password is set by hand because this DbSettings is built directly, not through load.
        s.password = QStringLiteral("quillbank");
        s.apply(c, s.companyPath(QStringLiteral("2026_10_30_00")));
        c.connect();
        QVERIFY(c.isConnected());
    }

    void registryModule()
    {
        test::TestData td;
        DbSettings s;
        s.dataFolder = td.dataFolder();
        s.password = QStringLiteral("quillbank");
        TFrm_DataModule_Firma dm;
        // The registry module's IBDatabase must be attached to FIRMA.FDB in the test folder before
        // any of its tables can be opened.
        s.apply(*dm.IBDatabase, s.registryPath());
        dm.IBDatabase->connect();
        dm.Tbl_Firmalar->open();
        // The test registry holds exactly one company, coded DEMO.
        QCOMPARE(dm.Tbl_Firmalar->recordCount(), 1);
        QCOMPARE(dm.Tbl_Firmalar->fieldByName(QStringLiteral("FIRMA_KODU")).asString(),
                 QStringLiteral("DEMO"));
        // Users and companies share one generator.
        dm.Tbl_Kullanici->open();
        dm.Tbl_Kullanici->append();
        // append already fills ID before post. The expected 2 rests on the generator sharing noted
        // above.
        QCOMPARE(dm.Tbl_Kullanici->fieldByName(QStringLiteral("ID")).asInteger(), 2);
        dm.Tbl_Kullanici->setValue(QStringLiteral("KULLANICI_ADI"), QStringLiteral("Gökçe"));
        dm.Tbl_Kullanici->post();
        // commitRetaining keeps the transaction open, so Tbl_Kullanicilar, opened next on the same
        // module, sees the posted user.
        dm.IBTransaction->commitRetaining();
        dm.Tbl_Kullanicilar->open();
        QVERIFY(
            dm.Tbl_Kullanicilar->locate(QStringLiteral("KULLANICI_ADI"), QStringLiteral("Gökçe")));
        // A missing registry: the server's text names the file.
        fb::Connection missing(QStringLiteral("m"));
        missing.setDatabaseName(td.dataFolder() + QStringLiteral("/YOK.FDB"));
        try {
            missing.connect();
            QFAIL("connected to a missing file");
        } catch (const fb::Error &e) {
            // fb::Error keeps the server's own text apart from its message; only that text is
            // checked for the file name.
            QVERIFY2(e.serverText().contains(QStringLiteral("YOK.FDB")),
                     qPrintable(e.serverText()));
        }
    }
};

QTEST_GUILESS_MAIN(TestDbSettings)
#include "test_dbsettings.moc"
