// The setup tool's data folder: what it creates, what it refuses, and the demo sample.
#include "data/DataModul.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/transaction.h"
#include "install/setupdata.h"
#include "platform/errors.h"
#include "platform/passwordhash.h"
#include "tests/support/testdb.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

using namespace ks;

class TestSetupData : public QObject
{
    Q_OBJECT

    setup::Options options(const QString &dir)
    {
        // Builds the options each test starts from, with the SQL scripts taken from the source
        // tree. The company, user and password hold Turkish letters, so the checks below also
        // cover non-ASCII text read back from the databases.
        setup::Options o;
        o.dataDir = dir;
        o.company = QStringLiteral("ŞİRKET");
        o.user = QStringLiteral("yönetici");
        o.password = QStringLiteral("Gizli Şifre 1");
        o.sqlDir = test::sourceDir() + QStringLiteral("/install/sql");
        o.today = QDate(2026, 12, 12);
        return o;
    }

private Q_SLOTS:
    void createsRegistryTemplateAndCompany()
    {
        QTemporaryDir tmp;
        setup::Options o = options(tmp.path());
        // Asks for 23 sample notes. The checks further down expect them spread over 5 note files.
        o.demoNotes = 23;
        const setup::Result r = setup::createDataFolder(o);
        QVERIFY(QFileInfo::exists(tmp.path() + QStringLiteral("/Bos_Data/DATA.FDB")));
        // The data path name is four digit groups joined by underscores (4, 2, 2 and 2 digits).
        // The company database is that name plus .Fdb, directly in the data folder.
        QVERIFY(r.dataYol.contains(
            QRegularExpression(QStringLiteral("^\\d{4}_\\d{2}_\\d{2}_\\d{2}$"))));
        QCOMPARE(r.companyPath, tmp.path() + u'/' + r.dataYol + QStringLiteral(".Fdb"));

        // Opens the registry database reported in the result and reads its user table directly,
        // outside the setup code.
        fb::Connection reg(QStringLiteral("r"));
        reg.setDatabaseName(r.registryPath);
        reg.connect();
        fb::Transaction t(QStringLiteral("t"), &reg);
        Dataset users(QStringLiteral("u"), &t);
        users.setSelectSql(QStringLiteral("select * from kullanici"));
        users.open();
        QCOMPARE(users.recordCount(), 1);
        QCOMPARE(users.fieldByName(QStringLiteral("KULLANICI_ADI")).asString(),
                 QStringLiteral("yönetici"));
        // The stored password is a hash that verifies against the plain text, not the plain text
        // itself.
        const QString stored = users.fieldByName(QStringLiteral("SIFRE")).asString();
        QVERIFY(isPasswordHash(stored));
        QVERIFY(verifyPassword(stored, QStringLiteral("Gizli Şifre 1")));
        Dataset firms(QStringLiteral("f"), &t);
        firms.setSelectSql(QStringLiteral("SELECT * FROM FIRMA_TANIM"));
        firms.open();
        QCOMPARE(firms.fieldByName(QStringLiteral("FIRMA_KODU")).asString(),
                 QStringLiteral("ŞİRKET"));
        // The firm row points at the same data path name that the result reports.
        QCOMPARE(firms.fieldByName(QStringLiteral("DATA_YOL")).asString(), r.dataYol);

        // The sample: 23 notes in 5 note files, every note file listed, keys continue after it.
        TFrm_DataModule dm;
        dm.Database->setDatabaseName(r.companyPath);
        dm.Database->connect();
        dm.Tbl_Senet_Borclu->open();
        dm.Tbl_Tum_Senetler->open();
        QCOMPARE(dm.Tbl_Senet_Borclu->recordCount(), 5);
        QCOMPARE(dm.Tbl_Tum_Senetler->recordCount(), 23);
        // At least one note carries the print mark as the text True, and at least one is marked
        // paid.
        QVERIFY(dm.Tbl_Tum_Senetler->locate(QStringLiteral("YAZDIR"), QStringLiteral("True")));
        QVERIFY(dm.Tbl_Tum_Senetler->locate(QStringLiteral("ODENDI"), 1));
        // A new note file gets ID 6, one past the 5 seeded, so the key source continues after the
        // sample. Cancelling leaves the database as it was.
        dm.Tbl_Senet_Borclu->append();
        QCOMPARE(dm.Tbl_Senet_Borclu->fieldByName(QStringLiteral("ID")).asInteger(), 6);
        dm.Tbl_Senet_Borclu->cancel();
    }

    // A second run into a finished folder throws an Error that names FIRMA.FDB and leaves that
    // file's modification time unchanged. A relative data path is refused as well.
    void refusesToOverwrite()
    {
        QTemporaryDir tmp;
        setup::createDataFolder(options(tmp.path()));
        const QDateTime before =
            QFileInfo(tmp.path() + QStringLiteral("/FIRMA.FDB")).lastModified();
        try {
            setup::createDataFolder(options(tmp.path()));
            QFAIL("overwrote a data folder");
        } catch (const ks::Error &e) {
            QVERIFY(e.message().contains(QStringLiteral("FIRMA.FDB")));
        }
        QCOMPARE(QFileInfo(tmp.path() + QStringLiteral("/FIRMA.FDB")).lastModified(), before);
        QVERIFY_THROWS_EXCEPTION(ks::Error,
                                 setup::createDataFolder(options(QStringLiteral("göreli/yol"))));
    }

    void generatedPasswordsDiffer()
    {
        // Two calls in a row must give different passwords of 12 characters each.
        const QString a = setup::generatePassword(), b = setup::generatePassword();
        QCOMPARE(a.size(), 12);
        QVERIFY(a != b);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication.
QTEST_GUILESS_MAIN(TestSetupData)
#include "test_setupdata.moc"
