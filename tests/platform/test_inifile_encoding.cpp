// Settings files a modern editor saved in UTF-8 (with or without the byte-order mark) are read
// as well as the program's own code page 1254 ones, and a one-key write gives the file back in
// the encoding it came in, every other line byte for byte.
#include "platform/errors.h"
#include "platform/inifile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Encoding = ks::IniFile::Encoding;

Q_DECLARE_METATYPE(ks::IniFile::Encoding)

namespace {

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

const QByteArray kBom("\xEF\xBB\xBF");

// One settings file in UTF-8: Turkish letters in a key, a value, a comment and a section.
QByteArray utf8Text()
{
    return u"; Ayarlar — elle düzenlendi\r\n"
           u"[DB_YOL]\r\n"
           u"Veri Tabanı Yol=/srv/Şirket/veri\r\n"
           u"[ÖZEL]\r\n"
           u"Açıklama=Gümüşhane şubesi\r\n"_s.toUtf8();
}

// The same file as the program writes it, in code page 1254.
const QByteArray kCp1254Text = "; Ayarlar \x97 elle d\xFCzenlendi\r\n"
                               "[DB_YOL]\r\n"
                               "Veri Taban\xFD Yol=/srv/\xDEirket/veri\r\n"
                               "[\xD6ZEL]\r\n"
                               "A\xE7\xFDklama=G\xFCm\xFC\xFEhane \xFEubesi\r\n";

} // namespace

class TestIniFileEncoding : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(u"Db_Ayar.ini"_s); }

private Q_SLOTS:
    void reads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Encoding>("encoding");
        QTest::newRow("code page 1254") << kCp1254Text << Encoding::Cp1254;
        QTest::newRow("UTF-8") << utf8Text() << Encoding::Utf8;
        QTest::newRow("UTF-8 with BOM") << kBom + utf8Text() << Encoding::Utf8WithBom;
    }

    void reads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Encoding, encoding);
        writeBytes(path(), bytes);
        const ks::IniFile ini(path());
        QCOMPARE(ini.encoding(), encoding);
        QCOMPARE(ini.read(u"DB_YOL"_s, u"Veri Tabanı Yol"_s), u"/srv/Şirket/veri"_s);
        QCOMPARE(ini.read(u"özel"_s, u"AÇIKLAMA"_s), u"Gümüşhane şubesi"_s);
    }

    // A mark before the first section must not hide it, even in a file of plain ASCII.
    void markBeforeFirstSection()
    {
        writeBytes(path(), kBom + "[ACILIS]\r\nANIMSA=True\r\n");
        const ks::IniFile ini(path());
        QCOMPARE(ini.encoding(), Encoding::Utf8WithBom);
        QCOMPARE(ini.read(u"ACILIS"_s, u"ANIMSA"_s), u"True"_s);
    }

    // Bytes beyond ASCII that are not valid UTF-8 are code page 1254.
    void invalidUtf8IsCodePage1254()
    {
        // "Ayşe" in cp1254 (0xFE) next to bytes that could start a UTF-8 sequence (0xC3).
        writeBytes(path(), "[ACILIS]\r\nKULLANICI=Ay\xFE"
                           "e \xC3\r\n");
        const ks::IniFile ini(path());
        QCOMPARE(ini.encoding(), Encoding::Cp1254);
        QCOMPARE(ini.read(u"ACILIS"_s, u"KULLANICI"_s), u"Ayşe Ã"_s);
    }

    void writeKeepsTheEncoding_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QString newValue = u"/veri/Çağlar ışık"_s;

        QByteArray after = utf8Text();
        after.replace(u"/srv/Şirket/veri"_s.toUtf8(), newValue.toUtf8());
        QTest::newRow("UTF-8") << utf8Text() << after;
        QTest::newRow("UTF-8 with BOM") << kBom + utf8Text() << kBom + after;

        after = kCp1254Text;
        after.replace("/srv/\xDEirket/veri", "/veri/\xC7"
                                             "a\xF0lar \xFD\xFE\xFDk");
        QTest::newRow("code page 1254") << kCp1254Text << after;

        // A file of plain ASCII is the program's own: code page 1254, as a new file is.
        QTest::newRow("ASCII") << QByteArray("[DB_YOL]\nSunucu=\n")
                               << QByteArray("[DB_YOL]\nSunucu=\nVeri Taban\xFD Yol=/veri/\xC7"
                                             "a\xF0lar \xFD\xFE\xFDk\n");
        QTest::newRow("ASCII with BOM")
            << kBom + "[DB_YOL]\r\n"
            << kBom + "[DB_YOL]\r\n" + (u"Veri Tabanı Yol="_s + newValue).toUtf8() + "\r\n";
        QTest::newRow("new file") << QByteArray()
                                  << QByteArray("[DB_YOL]\r\nVeri Taban\xFD Yol=/veri/\xC7"
                                                "a\xF0lar \xFD\xFE\xFDk\r\n");
        // Invalid UTF-8 after a mark: the mark stays, and so does every other byte.
        QTest::newRow("mark over code page 1254")
            << kBom + "[DB_YOL]\r\nNot=\xFE\xFE\r\nVeri Taban\xFD Yol=eski\r\n"
            << kBom + "[DB_YOL]\r\nNot=\xFE\xFE\r\nVeri Taban\xFD Yol=/veri/\xC7"
                      "a\xF0lar \xFD\xFE\xFDk\r\n";
    }

    void writeKeepsTheEncoding()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFile::remove(path());
        if (!before.isEmpty())
            writeBytes(path(), before);
        ks::IniFile ini(path());
        ini.write(u"DB_YOL"_s, u"Veri Tabanı Yol"_s, u"/veri/Çağlar ışık"_s);
        QCOMPARE(readBytes(path()), after);
        QCOMPARE(ini.read(u"DB_YOL"_s, u"Veri Tabanı Yol"_s), u"/veri/Çağlar ışık"_s);
    }

    // Writing a key into another section of a UTF-8 file changes nothing else.
    void writeNewSectionIntoUtf8()
    {
        writeBytes(path(), kBom + utf8Text());
        ks::IniFile(path()).write(u"VADE_LISTE"_s, u"DURUM"_s, u"True"_s);
        QCOMPARE(readBytes(path()), kBom + utf8Text() + "[VADE_LISTE]\r\nDURUM=True\r\n");
    }
};

QTEST_GUILESS_MAIN(TestIniFileEncoding)
#include "test_inifile_encoding.moc"
