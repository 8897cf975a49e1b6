// The backup window: dated folders, file names, and a real backup through the service
// manager that gbak restores into a database equal to the original.
#include "admin/backup.h"
#include "data/DataModul.h"
#include "data/connection.h"
#include "data/datamodul_firma.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/transaction.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "tests/support/testdb.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace ks;
using namespace Qt::StringLiterals;

namespace {

// Every row of a table, every column, blobs read: what "equal" means for two databases.
QList<QVariantList> tableRows(const QString &path, const QString &table)
{
    // Opens its own connection to the file at path, separate from the data modules, so a restored
    // copy can be read on its own. Rows are ordered by ID so the two lists line up.
    fb::Connection c(u"compare"_s);
    c.setDatabaseName(path);
    c.setPassword(u"quillbank"_s);
    c.connect();
    fb::Transaction t(u"t"_s, &c);
    Dataset d(u"d"_s, &t);
    d.setSelectSql(u"select * from "_s + table + u" order by ID"_s);
    d.open();
    QList<QVariantList> rows;
    for (int r = 0; r < d.recordCount(); ++r) {
        QVariantList row;
        for (int col = 0; col < int(d.columns().size()); ++col)
            row << d.valueAt(r, col);
        rows << row;
    }
    return rows;
}

qint64 generatorValue(const QString &path, const QString &generator)
{
    fb::Connection c(u"compare"_s);
    c.setDatabaseName(path);
    c.setPassword(u"quillbank"_s);
    c.connect();
    fb::Transaction t(u"t"_s, &c);
    Dataset d(u"d"_s, &t);
    // gen_id with an increment of 0 reads the generator's current value without changing it.
    d.setSelectSql(u"select gen_id("_s + generator + u", 0) as V from rdb$database"_s);
    d.open();
    return d.value(u"V"_s).toLongLong();
}

} // namespace

// Each test gets a fresh temporary program folder, test databases and data modules in init;
// cleanup tears them down in reverse order.
class TestBackup : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> program;
    std::unique_ptr<test::TestData> td;
    std::unique_ptr<TFrm_DataModule_Firma> firma;
    std::unique_ptr<TFrm_DataModule> data;
    Services services;
    // ctx always points at this object's services, which the scripted message collectors attach
    // to.
    Session ctx{.services = &services};

    // As after sign-in and the exit command: the company chosen, its database disconnected.
    void signedInAndLeaving()
    {
        // Follows the same steps as a sign-in: registry database first, then the DEMO company
        // located, then its own database connected by data folder name. The inserted rows give the
        // backup Turkish text, a multi-line note, 30 dated amounts, a payment and a blob to carry.
        ctx.db.dataFolder = td->dataFolder();
        ctx.db.password = u"quillbank"_s;
        ctx.db.apply(*firma->IBDatabase, td->registryPath());
        firma->IBDatabase->connect();
        firma->Tbl_Firmalar->open();
        QVERIFY(firma->Tbl_Firmalar->locate(u"FIRMA_KODU"_s, u"DEMO"_s));
        ctx.db.apply(*data->Database, ctx.db.companyPath(u"2026_10_30_00"_s));
        data->Database->connect();
        data->Database->executeImmediate(
            u"INSERT INTO SENET_BORCLU (ID, BORCLU, NOTLAR, TC_NO) VALUES "
            "(GEN_ID(GEN_SENET_BORCLU_ID, 1), 'Işıl Çağlayan Şener', 'çok satırlı\nnot İĞÜŞÖÇ', "
            "'12345678901')"_s);
        // Thirty rows for i = 0..29, with due dates every 30 days from the base date, amounts from
        // 1000.37 to 1029.37 and ODENDI alternating 0 and 1. For example, i = 2 gives base + 60
        // days, 1002.37 and ODENDI 0.
        for (int i = 0; i < 30; ++i)
            data->Database->executeImmediate(
                u"INSERT INTO SENET_TUTAR (ID, SENET_BORCLU_ID, VADE_TARIHI, TUTAR, ODENDI, "
                "YAZDIR, NOTLAR) VALUES (GEN_ID(GEN_SENET_TUTAR_ID, 1), 1, DATE '2026-01-15' + %1, "
                "%2.37, %3, 'False', 'vade %1')"_s.arg(i * 30)
                    .arg(1000 + i)
                    .arg(i % 2));
        data->Database->executeImmediate(
            u"INSERT INTO SENET_TAHSILAT (ID, SENET_BORCLU_ID, TARIH, TUTAR, PARA_BIRIMI) VALUES "
            "(GEN_ID(GEN_SENET_TAHSILAT_ID, 1), 1, DATE '2026-02-01', 250.50, 'TL')"_s);
        data->Database->executeImmediate(
            u"UPDATE SENET_AYAR SET LOGO = x'89504E470D0A1A0A00FF10' WHERE 1 = 1"_s);
        // Left disconnected, as the backup window expects on exit.
        data->Database->disconnect();
    }

private Q_SLOTS:
    // The Turkish default locale decides the month names in the folder paths.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void init()
    {
        // programDir() points at the temporary folder, so the dated backup folders are created
        // there and removed along with it.
        program = std::make_unique<QTemporaryDir>();
        setProgramDirForTests(program->path());
        td = std::make_unique<test::TestData>();
        firma = std::make_unique<TFrm_DataModule_Firma>();
        data = std::make_unique<TFrm_DataModule>();
        ctx = Session{.services = &services};
        ctx.firma = firma.get();
        ctx.data = data.get();
    }
    void cleanup()
    {
        // The data modules go first, then the test data, then the program folder override is
        // cleared.
        data.reset();
        firma.reset();
        td.reset();
        setProgramDirForTests(QString());
        program.reset();
    }

    void monthFolders_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("folder");
        // The expected names already have Turkish letters replaced; lowercase ğ and ü become
        // capital G and U, as the letterReplacement rows show.
        const char *folders[] = {"Ocak",   "Subat",   "Mart",  "Nisan", "Mayis", "Haziran",
                                 "Temmuz", "AGustos", "EylUl", "Ekim",  "Kasim", "Aralik"};
        for (int m = 1; m <= 12; ++m)
            QTest::newRow(folders[m - 1]) << m << QString::fromLatin1(folders[m - 1]);
    }

    void monthFolders()
    {
        QFETCH(int, month);
        QFETCH(QString, folder);
        const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
        // The folder is the program folder, then Yedekler, the year and the month name; the day of
        // the month plays no part.
        QCOMPARE(backupFolderFor(u"/prog"_s, QDate(2009, month, 12), turkish),
                 u"/prog/Yedekler/2009/"_s + folder);
    }

    void letterReplacement_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("replaced");
        QTest::newRow("upper and lower Turkish") << "ŞşİiIıĞğÜüÇç"
                                                 << "SSiiiiGGUUCC";
        QTest::newRow("other letters stay") << "ÖöAaZz09"
                                            << "ÖöAaZz09";
        QTest::newRow("English month") << "August"
                                       << "August";
        QTest::newRow("dotted I in a word") << "İKİNCİ"
                                            << "iKiNCi";
    }

    void letterReplacement()
    {
        QFETCH(QString, text);
        QFETCH(QString, replaced);
        QCOMPARE(replaceTurkishLetters(text), replaced);
    }

    void fileNames()
    {
        // The name pattern is HHmmss.dd.MM.yyyy.FK., then the data folder, then .fbk, with leading
        // zeros in every field, as the second case shows for 09:05:02 on 3 February.
        QCOMPARE(
            backupFileName(QDateTime(QDate(2008, 10, 29), QTime(14, 30, 5)), u"2008_10_29_22"_s),
            u"143005.29.10.2008.FK.2008_10_29_22.fbk"_s);
        QCOMPARE(backupFileName(QDateTime(QDate(2009, 2, 3), QTime(9, 5, 2)), u"X"_s),
                 u"090502.03.02.2009.FK.X.fbk"_s);
    }

    // Showing the window creates today's backup folder; cancelling hides the window and leaves the
    // folder empty.
    void showMakesTheFolderEvenWhenCancelled()
    {
        signedInAndLeaving();
        TFrm_Backup w(ctx);
        QCOMPARE(w.windowTitle(), u"Yedekleme"_s);
        // There is no close button, so the window can only be left through its own buttons.
        QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
        w.show();
        const QString folder = backupFolderFor(programDir(), QDate::currentDate());
        QCOMPARE(w.backupFolder(), folder);
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(w.findChild<QLabel *>(u"dataYolValue"_s)->text(), u"2026_10_30_00"_s);
        QCOMPARE(w.findChild<QLabel *>(u"databasePathValue"_s)->text(),
                 data->Database->databaseName());
        QCOMPARE(w.findChild<QLabel *>(u"backupFolderValue"_s)->text(),
                 QDir::toNativeSeparators(folder));
        QCOMPARE(w.findChild<QLabel *>(u"progressLine"_s)->text(), u"..."_s);
        auto *bar = w.findChild<QProgressBar *>(u"progressBar"_s);
        QCOMPARE(bar->minimum(), 0);
        // The bar runs from 0 to 10 and starts empty.
        QCOMPARE(bar->maximum(), 10);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(w.findChild<QPushButton *>(u"cxButton2"_s)->text(), u"&Yedekle"_s);
        QCOMPARE(w.findChild<QPushButton *>(u"cxButton1"_s)->text(), u"İ&ptal"_s);
        w.findChild<QPushButton *>(u"cxButton1"_s)->click();
        QVERIFY(!w.isVisible());
        QVERIFY(QDir(folder).isEmpty());
    }

    void backupRestoresToAnEqualDatabase()
    {
        signedInAndLeaving();
        ScriptedMessages messages(services);
        TFrm_Backup w(ctx);
        w.show();
        auto *bar = w.findChild<QProgressBar *>(u"progressBar"_s);
        QList<int> barValues;
        // Records every value the bar passes through during the run, for the cycle checks below.
        connect(bar, &QProgressBar::valueChanged, this, [&](int v) { barValues << v; });
        // While the run goes on: a second "&Yedekle" and "İ&ptal" change nothing.
        bool sawRunning = false;
        // The zero-delay timer can only fire while the click below is still inside its run, and
        // sawRunning confirms that it did.
        QTimer::singleShot(0, &w, [&] {
            sawRunning = w.isRunning();
            w.findChild<QPushButton *>(u"cxButton2"_s)->click();
            w.runBackup();
            w.findChild<QPushButton *>(u"cxButton1"_s)->click();
            QVERIFY(w.isVisible());
        });
        const QDateTime before = QDateTime::currentDateTime();
        // The click returns only once the backup has finished.
        w.findChild<QPushButton *>(u"cxButton2"_s)->click();

        QVERIFY(sawRunning);
        QCOMPARE(messages.texts(), QStringList{u"Yedekleme Tamamlandı"_s});
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!data->Database->isConnected());
        // Afterwards the bar and progress line are reset, and the company's database is left
        // disconnected.
        QCOMPARE(bar->value(), 0);
        QCOMPARE(w.findChild<QLabel *>(u"progressLine"_s)->text(), QString());
        // One step per output line, cycling 1..10.
        QVERIFY(barValues.size() > 20);
        QVERIFY(*std::max_element(barValues.begin(), barValues.end()) == 10);
        // Every wrap back to 0 must follow a 10, as in 9, 10, 0, 1. A 0 at the very end of the
        // list is the final reset, hence the i + 1 < size bound.
        for (qsizetype i = 1; i + 1 < barValues.size(); ++i)
            if (barValues[i] == 0 && barValues[i + 1] != 0)
                QCOMPARE(barValues[i - 1], 10);

        // Exactly one file, named after the time, the date and the company's database.
        const QStringList files = QDir(w.backupFolder()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QCOMPARE(w.lastBackupPath(), w.backupFolder() + u'/' + files.first());
        QVERIFY(files.first().endsWith(u".FK.2026_10_30_00.fbk"_s));
        // The first 17 characters are the HHmmss.dd.MM.yyyy stamp, which must fall within two
        // minutes of the moment the backup started.
        const QDateTime stamp =
            QDateTime::fromString(files.first().left(17), u"HHmmss.dd.MM.yyyy"_s);
        QVERIFY(stamp.isValid());
        QVERIFY(qAbs(stamp.secsTo(before)) < 120);

        const QString restored = td->dataFolder() + u"/restored.fdb"_s;
        QProcess gbak;
        // gbak -c creates a new database from the backup file, a check of the restore that is
        // independent of the window.
        gbak.start(u"gbak"_s, {u"-c"_s, u"-user"_s, u"SYSDBA"_s, u"-password"_s, u"quillbank"_s,
                               w.lastBackupPath(), restored});
        QVERIFY(gbak.waitForFinished(120000));
        QVERIFY2(gbak.exitCode() == 0, gbak.readAllStandardError().constData());

        // Every listed table is compared row for row and value for value with the original
        // database.
        for (const QString &table : {u"BORCLU"_s, u"SENET_BORCLU"_s, u"SENET_TUTAR"_s,
                                     u"SENET_TAHSILAT"_s, u"SENET_AYAR"_s, u"TANIMLAR"_s}) {
            const auto original = tableRows(td->companyPath(), table);
            QCOMPARE(tableRows(restored, table), original);
        }
        QCOMPARE(tableRows(restored, u"SENET_TUTAR"_s).size(), 30);
        // The blob set in signedInAndLeaving comes back byte for byte.
        QCOMPARE(tableRows(restored, u"SENET_AYAR"_s).first().last().toByteArray(),
                 QByteArray::fromHex("89504E470D0A1A0A00FF10"));
        // Generators are compared too, so new IDs after a restore continue from the same values.
        for (const QString &gen :
             {u"GEN_SENET_BORCLU_ID"_s, u"GEN_SENET_TUTAR_ID"_s, u"GEN_SENET_TAHSILAT_ID"_s})
            QCOMPARE(generatorValue(restored, gen), generatorValue(td->companyPath(), gen));
    }

    void serviceErrorKeepsTheWindowReady_data()
    {
        QTest::addColumn<bool>("databaseGone"); // else the backup folder is gone
        QTest::addColumn<QString>("inMessage");
        QTest::newRow("database file missing") << true << "2026_10_30_00";
        QTest::newRow("backup folder missing") << false << "fbk";
    }

    void serviceErrorKeepsTheWindowReady()
    {
        QFETCH(bool, databaseGone);
        QFETCH(QString, inMessage);
        signedInAndLeaving();
        ScriptedMessages messages(services);
        TFrm_Backup w(ctx);
        w.show();
        // Either the company database is moved aside or the backup folder is deleted, so the
        // service fails in two different ways.
        const QString away = td->companyPath() + u".away"_s;
        if (databaseGone)
            QVERIFY(QFile::rename(td->companyPath(), away));
        else
            QVERIFY(QDir(w.backupFolder()).removeRecursively());

        // The server's text; the window stays ready for another try.
        w.findChild<QPushButton *>(u"cxButton2"_s)->click();
        // Exactly one error is shown, and its text contains the database name or the backup
        // extension depending on which piece is missing.
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().first().kind, Messages::Kind::Error);
        QVERIFY2(messages.shown().first().text.contains(inMessage),
                 qPrintable(messages.shown().first().text));
        QVERIFY(w.isVisible());
        QVERIFY(!w.isRunning());
        QVERIFY(w.findChild<QPushButton *>(u"cxButton2"_s)->isEnabled());
        QCOMPARE(w.findChild<QProgressBar *>(u"progressBar"_s)->value(), 0);
        QVERIFY(!data->Database->isConnected());

        // Putting the missing piece back lets a second click in the same window succeed.
        if (databaseGone)
            QVERIFY(QFile::rename(away, td->companyPath()));
        else
            QVERIFY(QDir().mkpath(w.backupFolder()));
        w.findChild<QPushButton *>(u"cxButton2"_s)->click();
        QCOMPARE(messages.texts().last(), u"Yedekleme Tamamlandı"_s);
        QVERIFY(!w.isVisible());
        QCOMPARE(QDir(w.backupFolder()).entryList(QDir::Files).size(), 1);
    }
};

QTEST_MAIN(TestBackup)
#include "test_backup.moc"
