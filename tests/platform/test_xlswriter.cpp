// The container of the .xls writer, read back by a small independent compound-file reader:
// sector chains, the directory and the workbook stream's first records. (Reading the cells
// back through FreeXL is tested beside the list export.)
#include "platform/xlswriter.h"

#include <QtTest>

using namespace ks;

namespace {

quint32 u32(const QByteArray &b, qsizetype at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 |
           quint32(quint8(b[at + 2])) << 16 | quint32(quint8(b[at + 3])) << 24;
}
quint16 u16(const QByteArray &b, qsizetype at)
{
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

// Reads the stream named "Workbook" by following the allocation table, itself found through
// the header's list and the chain of extra list sectors.
QByteArray workbookStream(const QByteArray &file)
{
    auto sector = [&](quint32 n) { return file.mid(512 + qsizetype(n) * 512, 512); };
    QList<quint32> fatSectors;
    const quint32 fatCount = u32(file, 44);
    for (int i = 0; i < 109 && quint32(fatSectors.size()) < fatCount; ++i)
        fatSectors << u32(file, 76 + 4 * i);
    for (quint32 d = u32(file, 68); d != 0xFFFFFFFE && quint32(fatSectors.size()) < fatCount;) {
        const QByteArray s = sector(d);
        for (int i = 0; i < 127 && quint32(fatSectors.size()) < fatCount; ++i)
            fatSectors << u32(s, 4 * i);
        d = u32(s, 508);
    }
    QByteArray fat;
    for (quint32 s : fatSectors)
        fat += sector(s);
    const QByteArray dir = sector(u32(file, 48));
    for (int e = 0; e < 4; ++e) {
        const QByteArray entry = dir.mid(e * 128, 128);
        const QString name = QString::fromUtf16(
            reinterpret_cast<const char16_t *>(entry.constData()), u16(entry, 64) / 2 - 1);
        if (name != "Workbook")
            continue;
        QByteArray out;
        for (quint32 s = u32(entry, 116); s != 0xFFFFFFFE; s = u32(fat, 4 * s))
            out += sector(s);
        return out.left(u32(entry, 120));
    }
    return {};
}

} // namespace

class TestXlsContainer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void container_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("empty") << 0;
        QTest::newRow("small") << 3;
        QTest::newRow("past the header's sector list") << 65536;
    }
    void container()
    {
        QFETCH(int, rows);
        XlsWriter w(QStringLiteral("Şube"));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 8; ++c)
                w.setNumber(r, c, r + c);
        const QByteArray file = w.toBytes();
        QCOMPARE(file.left(8), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
        QCOMPARE(file.size() % 512, 0);
        QCOMPARE(u16(file, 30), quint16(9)); // 512-byte sectors
        if (rows > 60000)
            QVERIFY(u32(file, 72) > 0); // needs extra sector lists
        const QByteArray wb = workbookStream(file);
        QVERIFY(wb.size() >= 4096);
        // Globals start with BOF (BIFF8, workbook); BOUNDSHEET points at the sheet's BOF.
        QCOMPARE(u16(wb, 0), quint16(0x0809));
        QCOMPARE(u16(wb, 4), quint16(0x0600));
        QCOMPARE(u16(wb, 6), quint16(0x0005));
        qsizetype at = 0;
        quint32 sheetAt = 0;
        QString sheetName;
        while (at + 4 <= wb.size() && u16(wb, at) != 0x000A) {
            if (u16(wb, at) == 0x0085) {
                sheetAt = u32(wb, at + 4);
                sheetName = QString::fromUtf16(
                    reinterpret_cast<const char16_t *>(wb.constData() + at + 4 + 8),
                    quint8(wb[at + 4 + 6]));
            }
            at += 4 + u16(wb, at + 2);
        }
        QCOMPARE(sheetName, QStringLiteral("Şube"));
        QCOMPARE(u16(wb, sheetAt), quint16(0x0809));
        QCOMPARE(u16(wb, sheetAt + 6), quint16(0x0010));
        // The sheet's size record covers the rows written.
        qsizetype rec = sheetAt + 4 + u16(wb, sheetAt + 2);
        QCOMPARE(u16(wb, rec), quint16(0x0200));
        QCOMPARE(u32(wb, rec + 8), quint32(rows));
    }
};

QTEST_GUILESS_MAIN(TestXlsContainer)
#include "test_xlswriter.moc"
