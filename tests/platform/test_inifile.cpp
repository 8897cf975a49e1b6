/*
 * Exercises the settings-file reader and writer on real files in a temporary folder. Sections and
 * keys are looked up ignoring Turkish and ASCII case, and values are decoded from code page 1254.
 * A write must change one line and keep every other byte, the line-ending style and the file's
 * permissions. Failing writes must throw ks::Error and leave the file as it was. Each row first
 * writes its bytes to disk, so every case goes through the same load path as a shipped file.
 */
#include "platform/errors.h"
#include "platform/inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to empty
// content.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY returns only from this helper; the failure is recorded, but the calling slot
// carries on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The settings file as an installation ships it, in code page 1254 with CRLF.
const QByteArray kAcilis = "; kullanici ayarlari\r\n"
                           "[ACILIS]\r\n"
                           "ANIMSA=True\r\n"
                           "FIRMA=01\r\n"
                           "KULLANICI=Ay\xFE"
                           "e\r\n"
                           "SIFRE=OM9Z\r\n"
                           "\r\n"
                           "[VADE_LISTE]\r\n"
                           "DURUM=true\r\n"
                           "\r\n"
                           "[KULLANIM]\r\n"
                           "DURUM=False\r\n";

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT

private:
    // This folder is removed together with the test object, and every file the slots below use
    // lives in it.
    QTemporaryDir m_dir;
    QString file(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // "def" as the expected value marks rows where the lookup must fall back to the default.
    void read_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        // The key is stored as its row name says, with a dotless ı; the next rows look it up under
        // dotted, ASCII-capital and lower-case spellings.
        const QByteArray dbAyar = "[DB_YOL]\r\nVeri Taban\xFD Yol=/srv/kavrin/data\r\n";
        QTest::newRow("dotless i key as stored")
            << dbAyar << u"DB_YOL"_s << u"Veri Tabanı Yol"_s << u"/srv/kavrin/data"_s;
        QTest::newRow("key in ASCII capitals")
            << dbAyar << u"db_yol"_s << u"VERI TABANI YOL"_s << u"/srv/kavrin/data"_s;
        QTest::newRow("key in Turkish capitals")
            << dbAyar << u"Db_Yol"_s << u"VERİ TABANI YOL"_s << u"/srv/kavrin/data"_s;
        QTest::newRow("key in lower case")
            << dbAyar << u"DB_YOL"_s << u"veri tabani yol"_s << u"/srv/kavrin/data"_s;
        QTest::newRow("missing section") << kAcilis << u"YOK"_s << u"DURUM"_s << u"def"_s;
        QTest::newRow("missing key") << kAcilis << u"ACILIS"_s << u"YOK"_s << u"def"_s;
        // DURUM exists only in later sections, so a lookup must stop at the end of its own
        // section.
        QTest::newRow("key of another section") << kAcilis << u"ACILIS"_s << u"DURUM"_s << u"def"_s;
        QTest::newRow("lower-case true kept")
            << kAcilis << u"vade_liste"_s << u"durum"_s << u"true"_s;
        QTest::newRow("cp1254 value") << kAcilis << u"ACILIS"_s << u"KULLANICI"_s << u"Ayşe"_s;
        // An empty value comes back empty and is not replaced by the default.
        QTest::newRow("empty value") << QByteArray("[A]\nK=\n") << u"A"_s << u"K"_s << QString();
        QTest::newRow("blanks trimmed, LF, no final newline")
            << QByteArray("  [ A ]  \n  K  =  v w  ") << u"A"_s << u"K"_s << u"v w"_s;
        QTest::newRow("quotes removed")
            << QByteArray("[A]\nK=\"x y\"\n") << u"A"_s << u"K"_s << u"x y"_s;
        QTest::newRow("first '=' splits")
            << QByteArray("[A]\nK=a=b\n") << u"A"_s << u"K"_s << u"a=b"_s;
        QTest::newRow("comment is no key")
            << QByteArray("[A]\n;K=x\n") << u"A"_s << u"K"_s << u"def"_s;
        // The later "[a]" names the same section, yet the first K still wins.
        QTest::newRow("first duplicate wins")
            << QByteArray("[A]\nK=1\nK=2\n[a]\nK=3\n") << u"A"_s << u"K"_s << u"1"_s;
    }

    void read()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        writeBytes(file(u"read.ini"_s), content);
        QCOMPARE(ks::IniFile(file(u"read.ini"_s)).read(section, key, u"def"_s), expected);
    }

    void missingFileReadsDefault()
    {
        // Neither the folder nor the file exists; read returns the given default, or an empty
        // string when none is given.
        const ks::IniFile ini(file(u"yok/Acilis.ini"_s));
        QCOMPARE(ini.read(u"ACILIS"_s, u"ANIMSA"_s), QString());
        QCOMPARE(ini.read(u"ACILIS"_s, u"ANIMSA"_s, u"x"_s), u"x"_s);
    }

    // The expected bytes are exact, so any change to line endings, key spelling or untouched lines
    // fails the row.
    void write_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");

        QByteArray changed = kAcilis;
        changed.replace("SIFRE=OM9Z", "SIFRE=");
        QTest::newRow("existing key, rest byte for byte")
            << kAcilis << u"acilis"_s << u"sifre"_s << QString() << changed;
        changed = kAcilis;
        changed.replace("DURUM=true", "DURUM=False");
        QTest::newRow("switch leaves ACILIS alone")
            << kAcilis << u"VADE_LISTE"_s << u"DURUM"_s << u"False"_s << changed;
        changed = kAcilis;
        // A new key goes right after the last entry of its section, before the blank line, with
        // its value encoded in code page 1254.
        changed.replace("SIFRE=OM9Z\r\n", "SIFRE=OM9Z\r\nYENI=\xDE\xFD\r\n");
        QTest::newRow("new key after the last entry of its section, in cp1254")
            << kAcilis << u"ACILIS"_s << u"YENI"_s << u"Şı"_s << changed;
        QTest::newRow("new section at the end")
            << kAcilis << u"EK"_s << u"K"_s << u"1"_s << kAcilis + "[EK]\r\nK=1\r\n";
        // An LF file keeps LF for added lines, and the missing final newline is added before
        // appending.
        QTest::newRow("LF kept, missing final newline added")
            << QByteArray("[A]\nK=1") << u"B"_s << u"K"_s << u"2"_s
            << QByteArray("[A]\nK=1\n[B]\nK=2\n");
        QTest::newRow("new key in a last section without final newline")
            << QByteArray("[A]\nK=1") << u"a"_s << u"L"_s << u"2"_s
            << QByteArray("[A]\nK=1\nL=2\n");
        // Lookup ignores Turkish case, but only the value is replaced, so the stored spelling and
        // the blanks around '=' stay.
        QTest::newRow("key spelling and blanks around '=' kept")
            << QByteArray("[A]\r\n  Veri Taban\xFD Yol = eski\r\n") << u"A"_s
            << u"VERİ TABANI YOL"_s << u"yeni"_s
            << QByteArray("[A]\r\n  Veri Taban\xFD Yol = yeni\r\n");
        QTest::newRow("only the first duplicate changes")
            << QByteArray("[A]\nK=1\n[A]\nK=2\n") << u"A"_s << u"K"_s << u"9"_s
            << QByteArray("[A]\nK=9\n[A]\nK=2\n");
        QTest::newRow("new file uses CRLF")
            << QByteArray() << u"ACILIS"_s << u"ANIMSA"_s << u"True"_s
            << QByteArray("[ACILIS]\r\nANIMSA=True\r\n");
    }

    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        const QString path = file(u"write.ini"_s);
        // Removing the file first keeps earlier rows from leaking into this one; an empty before
        // means no file at all.
        QFile::remove(path);
        if (!before.isEmpty())
            writeBytes(path, before);
        ks::IniFile ini(path);
        ini.write(section, key, value);
        QCOMPARE(readBytes(path), after);
        // The same object must read its own write straight back.
        QCOMPARE(ini.read(section, key), value);
    }

    // Four writes into ACILIS must leave the comment line, the key order and all later sections
    // byte for byte.
    void signInWriteKeepsSwitches()
    {
        const QString path = file(u"Acilis.ini"_s);
        writeBytes(path, kAcilis);
        ks::IniFile ini(path);
        ini.write(u"ACILIS"_s, u"ANIMSA"_s, u"False"_s);
        ini.write(u"ACILIS"_s, u"FIRMA"_s, QString());
        ini.write(u"ACILIS"_s, u"KULLANICI"_s, QString());
        ini.write(u"ACILIS"_s, u"SIFRE"_s, QString());
        const QByteArray bytes = readBytes(path);
        QVERIFY(bytes.startsWith("; kullanici ayarlari\r\n[ACILIS]\r\nANIMSA=False\r\nFIRMA=\r\n"
                                 "KULLANICI=\r\nSIFRE=\r\n"));
        QVERIFY(bytes.endsWith(kAcilis.mid(kAcilis.indexOf("\r\n[VADE_LISTE]"))));
        QFile::remove(path);
    }

    // Paths that differ only in letter case reach one file: the lower-case path reads the
    // upper-case write, and writing through it creates no second file.
    void oneFileWhateverTheCase()
    {
        QTemporaryDir ayarlar;
        const QString upper = ayarlar.filePath(u"Acilis.ini"_s);
        ks::IniFile(upper).write(u"ACILIS"_s, u"FIRMA"_s, u"01"_s);
        ks::IniFile lower(ayarlar.filePath(u"acilis.ini"_s));
        QCOMPARE(lower.read(u"ACILIS"_s, u"FIRMA"_s), u"01"_s);
        lower.write(u"VADE_LISTE"_s, u"DURUM"_s, u"True"_s);
        QCOMPARE(QDir(ayarlar.path()).entryList(QDir::Files), QStringList{u"Acilis.ini"_s});
        QCOMPARE(ks::IniFile(upper).read(u"VADE_LISTE"_s, u"DURUM"_s), u"True"_s);
    }

    // A missing folder is an error and is not created; the message must name the file and contain
    // "yazılamadı".
    void writeToMissingFolderThrows()
    {
        ks::IniFile ini(file(u"Ayarlar/Acilis.ini"_s));
        try {
            ini.write(u"ACILIS"_s, u"ANIMSA"_s, u"True"_s);
            QFAIL("no error");
        } catch (const ks::Error &e) {
            QVERIFY2(e.message().contains(u"Acilis.ini"_s), qPrintable(e.message()));
            QVERIFY2(e.message().contains(u"yazılamadı"_s), qPrintable(e.message()));
        }
        QVERIFY(!QFileInfo::exists(file(u"Ayarlar"_s)));
    }

    // The write permission is restored at the end so the file can be removed.
    void writeToReadOnlyFileThrowsAndKeepsIt()
    {
        const QString path = file(u"ro.ini"_s);
        writeBytes(path, kAcilis);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QVERIFY_THROWS_EXCEPTION(ks::Error,
                                 ks::IniFile(path).write(u"ACILIS"_s, u"FIRMA"_s, u"02"_s));
        QCOMPARE(readBytes(path), kAcilis);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(path);
    }

    // After a write, the owner, group and other permission bits must match those set before it.
    void writeKeepsPermissions()
    {
        const QString path = file(u"perm.ini"_s);
        writeBytes(path, kAcilis);
        const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(path, mode));
        ks::IniFile(path).write(u"ACILIS"_s, u"FIRMA"_s, u"02"_s);
        constexpr int notUser = 0x7077; // owner, group, other; the "user" bits depend on who runs
        QCOMPARE(QFile::permissions(path).toInt() & notUser, mode.toInt() & notUser);
    }

    // A line break in a value would start a new line, here a new section, so write throws and the
    // file stays unchanged.
    void refusesLineBreaksInValues()
    {
        const QString path = file(u"nl.ini"_s);
        writeBytes(path, kAcilis);
        QVERIFY_THROWS_EXCEPTION(ks::Error,
                                 ks::IniFile(path).write(u"ACILIS"_s, u"FIRMA"_s, u"01\r\n[X]"_s));
        QCOMPARE(readBytes(path), kAcilis);
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "test_inifile.moc"
