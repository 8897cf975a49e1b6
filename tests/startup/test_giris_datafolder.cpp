// The data folder of Db_Ayar.ini as the sign-in reads it: an empty one never means the
// working folder, and a settings file a modern editor saved in UTF-8 still leads to the data.
#include "girisfixture.h"

#include <QFile>

using namespace ks;
using namespace Qt::StringLiterals;

class TestGirisDataFolder : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::GirisFixture> fx;
    QString startedIn;

    QStringList errorTexts() const
    {
        QStringList out;
        for (const auto &s : fx->messages.shown())
            if (s.kind == Messages::Kind::Error)
                out << s.text;
        return out;
    }

    static void writeDbAyar(const QByteArray &bytes)
    {
        QFile f(settingsFile(u"Db_Ayar.ini"_s));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private Q_SLOTS:
    void init()
    {
        fx = std::make_unique<test::GirisFixture>();
        // The program is started from inside the data folder, so that a fall-back to the
        // working folder would find a registry there and connect.
        startedIn = QDir::currentPath();
        QVERIFY(QDir::setCurrent(fx->data.dataFolder()));
    }
    void cleanup()
    {
        QDir::setCurrent(startedIn);
        fx.reset();
    }

    void emptyDataFolderFails_data()
    {
        QTest::addColumn<QByteArray>("dbAyar"); // empty: no file at all
        QTest::newRow("value empty") << QByteArray("[DB_YOL]\r\nVeri Taban\xFD Yol=\r\n");
        QTest::newRow("value blank") << QByteArray("[DB_YOL]\r\nVeri Taban\xFD Yol=   \r\n");
        QTest::newRow("key missing") << QByteArray("[DB_YOL]\r\nSunucu=\r\n");
        QTest::newRow("relative folder") << QByteArray("[DB_YOL]\r\nVeri Taban\xFD Yol=.\r\n");
        QTest::newRow("no file") << QByteArray();
    }

    // An empty data folder looks for "\FIRMA.FDB" and the connection fails:
    // the error is shown, the window opens with an empty company list, and nothing signs in.
    void emptyDataFolderFails()
    {
        QFETCH(QByteArray, dbAyar);
        if (dbAyar.isEmpty())
            QVERIFY(QFile::remove(settingsFile(u"Db_Ayar.ini"_s)));
        else
            writeDbAyar(dbAyar);
        QVERIFY(QFileInfo::exists(u"FIRMA.FDB"_s)); // there, in the working folder

        TFrm_Giris &w = fx->open();
        QCOMPARE(errorTexts().size(), 1);
        const QString text = errorTexts().first();
        QVERIFY2(text.contains(u"FIRMA.FDB"_s), qPrintable(text));
        QVERIFY2(text.contains(u"Veri Tabanı Yol"_s), qPrintable(text));
        QVERIFY(!fx->firma->IBDatabase->isConnected());
        QVERIFY(w.isVisible());
        QCOMPARE(fx->companyBox()->count(), 0);

        fx->fill(u"DEMO"_s, u"ahmet"_s, QString::fromUtf8(test::GirisFixture::kPassword));
        fx->okButton()->click();
        QVERIFY(!w.signedIn());
        QCOMPARE(fx->mainWindowsOpened, 0);
        QVERIFY(!fx->company->Database->isConnected());
    }

    void utf8SettingsFileLeadsToTheData_data()
    {
        QTest::addColumn<QByteArray>("prefix");
        QTest::newRow("UTF-8") << QByteArray();
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF");
    }

    void utf8SettingsFileLeadsToTheData()
    {
        QFETCH(QByteArray, prefix);
        QDir::setCurrent(startedIn);
        writeDbAyar(prefix + "[DB_YOL]\r\n" + QString(u"Veri Tabanı Yol="_s).toUtf8() +
                    fx->data.dataFolder().toUtf8() + "\r\n");
        TFrm_Giris &w = fx->open();
        QVERIFY2(errorTexts().isEmpty(), qPrintable(errorTexts().join(u'\n')));
        QCOMPARE(fx->ctx.db.dataFolder, fx->data.dataFolder());
        QCOMPARE(fx->companyBox()->count(), 1);
        fx->fill(u"DEMO"_s, u"ahmet"_s, QString::fromUtf8(test::GirisFixture::kPassword));
        fx->okButton()->click();
        QVERIFY(w.signedIn());
    }
};

QTEST_MAIN(TestGirisDataFolder)
#include "test_giris_datafolder.moc"
