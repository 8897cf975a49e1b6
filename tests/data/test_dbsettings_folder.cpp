// The data folder of Db_Ayar.ini: never the working folder, and read from a settings file in
// code page 1254 or UTF-8 alike.
#include "data/dbsettings.h"
#include "platform/errors.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace ks;

// Same temporary program folder as the other settings test. Here the data folder must be absolute
// when there is no server, and non-blank when there is one.
class TestDbSettingsFolder : public QObject
{
    Q_OBJECT
    QTemporaryDir program;

    void writeDbAyar(const QByteArray &bytes)
    {
        QDir(program.path()).mkpath(QStringLiteral("Ayarlar"));
        QFile f(program.path() + QStringLiteral("/Ayarlar/Db_Ayar.ini"));
        // Truncate makes each data row start from an empty file, whatever an earlier row wrote.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private Q_SLOTS:
    void initTestCase() { setProgramDirForTests(program.path()); }
    void cleanupTestCase() { setProgramDirForTests({}); }

    // Rows: empty and blank folders, with and without a server, and a relative or "." folder with
    // no server. Each must be refused by both path builders.
    void folderRefused_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("server");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blank") << "  "
                               << "";
        QTest::newRow("empty on a server") << ""
                                           << "dbhost";
        QTest::newRow("relative") << "veri"
                                  << "";
        QTest::newRow("dot") << "."
                             << "";
    }

    // Refused before any file is looked for, with the setting named.
    void folderRefused()
    {
        QFETCH(QString, folder);
        QFETCH(QString, server);
        DbSettings s;
        s.dataFolder = folder;
        s.server = server;
        // The same settings go through both builders: which 0 calls registryPath and which 1 calls
        // companyPath, so one refusal rule is checked for each.
        for (int which = 0; which < 2; ++which) {
            try {
                const QString path =
                    which == 0 ? s.registryPath() : s.companyPath(QStringLiteral("2026_10_30_00"));
                // Reaching this line means a path was built, and the failure message shows it.
                QFAIL(qPrintable(QStringLiteral("accepted as %1").arg(path)));
            } catch (const ks::Error &e) {
                QVERIFY2(e.message().contains(QStringLiteral("Veri Tabanı Yol")),
                         qPrintable(e.message()));
                // The message must also name the file that was wanted, so the expected name
                // depends on which builder ran.
                QVERIFY2(e.message().contains(which == 0 ? QStringLiteral("FIRMA.FDB")
                                                         : QStringLiteral("2026_10_30_00.Fdb")),
                         qPrintable(e.message()));
            }
        }
    }

    // Rows: an absolute local folder with no server, and a drive-style folder paired with a
    // server.
    void folderAccepted_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("registry");
        QTest::newRow("absolute") << "/veri/klasor"
                                  << ""
                                  << "/veri/klasor/FIRMA.FDB";
        // The server's own path: no local rule applies to it.
        QTest::newRow("server path") << "C:/Kavrin/Data"
                                     << "dbhost"
                                     << "C:/Kavrin/Data/FIRMA.FDB";
    }

    void folderAccepted()
    {
        QFETCH(QString, folder);
        QFETCH(QString, server);
        QFETCH(QString, registry);
        DbSettings s;
        s.dataFolder = folder;
        s.server = server;
        // Once the folder passes, registryPath is the folder with "/FIRMA.FDB" appended.
        QCOMPARE(s.registryPath(), registry);
    }

    // Three encodings of one settings file. All rows must read back the same folder and server.
    void readsUtf8SettingsFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // toUtf8 turns the literal into the UTF-8 bytes written to the file.
        const QByteArray body = QStringLiteral("[DB_YOL]\r\nVeri Tabanı Yol=/veri/Şirket ağı\r\n"
                                               "Sunucu=dbhost\r\n")
                                    .toUtf8();
        QTest::newRow("UTF-8") << body;
        // The three byte-order-mark bytes come before the section header, so this row passes only
        // if they do not spoil the header.
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + body;
        // The code page 1254 row spells the same text, so load has to tell this encoding from
        // UTF-8 by the bytes alone.
        QTest::newRow("code page 1254") << QByteArray(
            "[DB_YOL]\r\nVeri Taban\xFD Yol=/veri/\xDEirket a\xF0\xFD\r\nSunucu=dbhost\r\n");
    }

    void readsUtf8SettingsFile()
    {
        QFETCH(QByteArray, bytes);
        writeDbAyar(bytes);
        // One comparison serves all three rows, so every encoding must decode to identical
        // strings.
        const DbSettings s = DbSettings::load();
        QCOMPARE(s.dataFolder, QStringLiteral("/veri/Şirket ağı"));
        QCOMPARE(s.server, QStringLiteral("dbhost"));
    }
};

QTEST_GUILESS_MAIN(TestDbSettingsFolder)
#include "test_dbsettings_folder.moc"
