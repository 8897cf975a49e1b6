/*
 * Builds a one-sheet Excel 97-2003 workbook in memory and writes it out. XlsWriter collects cells
 * and column widths. toBytes numbers the distinct texts for a shared string table, then writes the
 * globals part (fonts, formats, cell formats, the sheet's position and the string table), then the
 * worksheet part. It wraps the two in a compound file as its single Workbook stream. Each record
 * is a 16-bit type, a 16-bit body length and the body, all little-endian through Bytes. save
 * writes the result through QSaveFile.
 */
#include "platform/xlswriter.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QSaveFile>
#include <cstring>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// Little-endian byte writer.
class Bytes
{
public:
    QByteArray data;
    void u8(quint8 v) { data.append(char(v)); }
    void u16(quint16 v)
    {
        u8(quint8(v & 0xFF));
        u8(quint8(v >> 8));
    }
    void u32(quint32 v)
    {
        u16(quint16(v & 0xFFFF));
        u16(quint16(v >> 16));
    }
    void f64(double v)
    {
        quint64 bits;
        // The double's bit pattern is copied unchanged and written low word first, giving the
        // little-endian IEEE value.
        std::memcpy(&bits, &v, sizeof bits);
        u32(quint32(bits & 0xFFFFFFFFu));
        u32(quint32(bits >> 32));
    }
    void utf16(const QString &s)
    {
        // Each UTF-16 code unit is written as it is, so a character outside the basic plane takes
        // two units.
        for (const QChar ch : s)
            u16(ch.unicode());
    }
    void zeros(int n) { data.append(QByteArray(n, '\0')); }
};

// This is the longest body a record may hold. The string table is split into several records to
// stay within it.
constexpr int kMaxRecordData = 8224;

void record(QByteArray &out, quint16 type, const QByteArray &body)
{
    Bytes b;
    b.u16(type);
    b.u16(quint16(body.size()));
    out += b.data;
    out += body;
}

// BIFF8 record types.
enum : quint16 {
    rBOF = 0x0809,
    rEOF = 0x000A,
    rCODEPAGE = 0x0042,
    rWINDOW1 = 0x003D,
    rFONT = 0x0031,
    rFORMAT = 0x041E,
    rXF = 0x00E0,
    rSTYLE = 0x0293,
    rBOUNDSHEET = 0x0085,
    rSST = 0x00FC,
    rCONTINUE = 0x003C,
    rDIMENSIONS = 0x0200,
    rCOLINFO = 0x007D,
    rWINDOW2 = 0x023E,
    rLABELSST = 0x00FD,
    rNUMBER = 0x0203,
};

// Cell formats (XF indexes after the 15 style XFs).
enum : quint16 { xfPlain = 15, xfDate = 16, xfAmount = 17, xfBold = 18 };
// Custom number format indexes, referred to by the date and amount cell formats.
constexpr quint16 kDateFormat = 164;
constexpr quint16 kAmountFormat = 165;

// kind is 0x0005 when globals calls this and 0x0010 when sheet does.
QByteArray bof(quint16 kind)
{
    Bytes b;
    b.u16(0x0600);
    b.u16(kind);
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0);
    b.u32(0x06);
    return b.data;
}

QByteArray font(bool bold)
{
    Bytes b;
    b.u16(200); // 10 pt
    b.u16(0);
    b.u16(0x7FFF);
    // The weight is 700 for bold and 400 for normal.
    b.u16(bold ? 700 : 400);
    b.u16(0);
    b.u8(0);
    b.u8(0);
    b.u8(0xA2); // Turkish character set
    b.u8(0);
    const QString name = u"Arial"_s;
    // The name length is counted in characters. It is followed by flag 0x01, as for every string
    // written here before its UTF-16 characters.
    b.u8(quint8(name.size()));
    b.u8(0x01);
    b.utf16(name);
    return b.data;
}

QByteArray format(quint16 index, const QString &code)
{
    Bytes b;
    b.u16(index);
    b.u16(quint16(code.size()));
    b.u8(0x01);
    b.utf16(code);
    return b.data;
}

QByteArray xf(quint16 fontIndex, quint16 formatIndex, bool style)
{
    Bytes b;
    b.u16(fontIndex);
    b.u16(formatIndex);
    b.u16(style ? 0xFFF5 : 0x0001); // locked; style XFs have no parent
    b.u8(0x20);                     // bottom aligned
    b.u8(0);
    b.u8(0);
    b.u8(style ? 0x00 : 0xF8);
    b.u32(0);
    b.u32(0);
    b.u16(0x20C0);
    return b.data;
}

// The shared string table, split into CONTINUE records where it outgrows one record. A
// string's characters may run on into the next record, which then starts with the flags byte.
QByteArray sst(const QList<QString> &strings, quint32 total)
{
    // total counts text cells, while the count after it counts distinct strings. A text used twice
    // counts twice in total but appears once in the table.
    QList<QByteArray> bodies;
    Bytes cur;
    cur.u32(total);
    cur.u32(quint32(strings.size()));
    auto flush = [&] {
        bodies.append(cur.data);
        cur.data.clear();
    };
    for (const QString &s : strings) {
        // A string starts in a new record unless its 2-byte length, its flag byte and at least one
        // 2-byte character still fit, so a string's header is never split.
        if (cur.data.size() + 3 + 2 > kMaxRecordData)
            flush();
        cur.u16(quint16(s.size()));
        cur.u8(0x01);
        qsizetype i = 0;
        while (i < s.size()) {
            // When fewer than 2 bytes are left, the next record begins with the flag byte and the
            // characters continue after it.
            if (cur.data.size() + 2 > kMaxRecordData) {
                flush();
                cur.u8(0x01);
            }
            // For example, with 11 bytes used, room is (8224 - 11) / 2 = 4106 characters. A
            // 5000-character string puts 4106 characters here and 894 in a CONTINUE record.
            const qsizetype room = (kMaxRecordData - cur.data.size()) / 2;
            const qsizetype n = std::min(room, s.size() - i);
            cur.utf16(s.mid(i, n));
            i += n;
        }
    }
    flush();
    QByteArray out;
    for (int i = 0; i < bodies.size(); ++i)
        record(out, i == 0 ? rSST : rCONTINUE, bodies[i]);
    return out;
}

// Special sector numbers of the compound file format: free, end of chain, FAT sector and DIFAT
// sector.
constexpr quint32 kFreeSect = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSect = 0xFFFFFFFD;
constexpr quint32 kDifSect = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;
constexpr int kSector = 512;

QByteArray dirEntry(const QString &name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    Bytes b;
    // An empty name gives an unused entry, with zeroed name, length and type.
    if (name.isEmpty()) {
        b.zeros(64);
        b.u16(0);
        b.u8(0);
        b.u8(0);
    } else {
        b.utf16(name);
        // The name field is 64 bytes, and the length field counts the terminating zero, so
        // "Workbook" gives 18.
        b.zeros(64 - 2 * int(name.size()));
        b.u16(quint16(2 * (name.size() + 1)));
        b.u8(type);
        b.u8(1); // black
    }
    // No siblings. Each entry comes to 128 bytes, so four entries fill a 512-byte sector.
    b.u32(kNoStream);
    b.u32(kNoStream);
    b.u32(child);
    b.zeros(16 + 4 + 8 + 8);
    b.u32(start);
    b.u32(size);
    b.u32(0);
    return b.data;
}

} // namespace

QByteArray compoundFileWithWorkbook(const QByteArray &workbook)
{
    // A stream under 4096 bytes would belong in the mini stream; padding keeps it a normal one.
    QByteArray stream = workbook;
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    // n is the stream's length in sectors, rounded up. A 10000-byte workbook takes 20 sectors.
    const quint32 n = quint32((stream.size() + kSector - 1) / kSector);
    quint32 fat = 1, difat = 0;
    // This iterates to a fixed point because FAT and DIFAT sectors need FAT entries themselves.
    // Each FAT sector maps 128 sectors, the header lists 109 FAT sectors, and each DIFAT sector
    // lists 127 more. For 20 stream sectors, total is 20 + 1 directory + 1 FAT = 22, which needs
    // one FAT sector and no DIFAT, so the loop stops at once.
    for (;;) {
        const quint32 total = n + 1 + fat + difat;
        const quint32 needFat = (total + 127) / 128;
        const quint32 needDifat = needFat > 109 ? (needFat - 109 + 126) / 127 : 0;
        if (needFat == fat && needDifat == difat)
            break;
        fat = needFat;
        difat = needDifat;
    }
    // Layout: stream sectors 0 to n-1, the directory at n, then the FAT sectors, then any DIFAT
    // sectors.
    const quint32 dirSector = n;
    const quint32 fatStart = n + 1;
    const quint32 difatStart = fatStart + fat;

    std::vector<quint32> table(size_t(fat) * 128, kFreeSect);
    // The stream is one chain of consecutive sectors closed by end-of-chain. Unused entries stay
    // free.
    for (quint32 i = 0; i < n; ++i)
        table[i] = i + 1 < n ? i + 1 : kEndOfChain;
    table[dirSector] = kEndOfChain;
    for (quint32 i = 0; i < fat; ++i)
        table[fatStart + i] = kFatSect;
    for (quint32 i = 0; i < difat; ++i)
        table[difatStart + i] = kDifSect;

    Bytes h;
    h.data.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    h.zeros(16);
    h.u16(0x003E);
    h.u16(0x0003);
    h.u16(0xFFFE);
    h.u16(9);
    h.u16(6);
    h.zeros(6);
    h.u32(0);
    h.u32(fat);
    h.u32(dirSector);
    h.u32(0);
    h.u32(4096);
    h.u32(kEndOfChain);
    h.u32(0);
    h.u32(difat ? difatStart : kEndOfChain);
    h.u32(difat);
    for (quint32 i = 0; i < 109; ++i)
        h.u32(i < fat ? fatStart + i : kFreeSect);

    // The header comes to exactly 512 bytes, so sector 0 begins right after it. The stream is
    // padded up to whole sectors.
    QByteArray out = h.data;
    out += stream;
    out.append(QByteArray(int(n * kSector - stream.size()), '\0'));
    // The root's child is entry 1, the Workbook stream. A start of end-of-chain and a size of 0
    // mean there is no mini stream. Two empty entries fill out the directory sector.
    QByteArray dir = dirEntry(u"Root Entry"_s, 5, 1, kEndOfChain, 0);
    dir += dirEntry(u"Workbook"_s, 2, kNoStream, 0, quint32(stream.size()));
    dir += dirEntry({}, 0, kNoStream, 0, 0);
    dir += dirEntry({}, 0, kNoStream, 0, 0);
    out += dir;
    // The FAT holds fat*128 entries of 4 bytes each, which fills its sectors exactly.
    Bytes t;
    for (quint32 v : table)
        t.u32(v);
    out += t.data;
    // DIFAT sectors: 127 FAT sector numbers each, then the next DIFAT sector.
    for (quint32 d = 0; d < difat; ++d) {
        Bytes s;
        for (quint32 k = 0; k < 127; ++k) {
            // Numbering continues after the 109 FAT sectors already listed in the header.
            const quint32 idx = 109 + d * 127 + k;
            s.u32(idx < fat ? fatStart + idx : kFreeSect);
        }
        // Each DIFAT sector ends with the number of the next one; the last ends with end-of-chain.
        s.u32(d + 1 < difat ? difatStart + d + 1 : kEndOfChain);
        out += s.data;
    }
    return out;
}

// Sheet names are cut to 31 characters.
XlsWriter::XlsWriter(const QString &sheetName) : m_sheetName(sheetName.left(31)) {}

bool XlsWriter::inRange(int row, int column) const
{
    // The cell setters silently drop any position outside kMaxRows by kMaxColumns, negatives
    // included.
    return row >= 0 && row < kMaxRows && column >= 0 && column < kMaxColumns;
}

void XlsWriter::setText(int row, int column, const QString &text, Style style)
{
    if (inRange(row, column))
        m_rows[row][column] = Cell{Cell::Kind::Text, text.left(32767), 0, style};
}

void XlsWriter::setNumber(int row, int column, double value, Style style)
{
    if (inRange(row, column))
        m_rows[row][column] = Cell{Cell::Kind::Number, {}, value, style};
}

void XlsWriter::setDate(int row, int column, const QDate &date)
{
    if (!inRange(row, column) || !date.isValid())
        return;
    // Day serials count from 30 December 1899, as the spreadsheet programs do from March 1900.
    const double serial = double(date.toJulianDay() - QDate(1899, 12, 30).toJulianDay());
    // A date cell stores the Plain style, and sheet gives it the date format. For example, 2
    // January 1900 becomes serial 3.
    m_rows[row][column] = Cell{Cell::Kind::Date, {}, serial, Style::Plain};
}

void XlsWriter::setValue(int row, int column, const QVariant &value, Style style)
{
    // Invalid and null values leave the cell untouched.
    if (!value.isValid() || value.isNull())
        return;
    switch (value.typeId()) {
    case QMetaType::QDate:
        setDate(row, column, value.toDate());
        return;
    case QMetaType::QDateTime:
        // A date-time keeps only its date.
        setDate(row, column, value.toDateTime().date());
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        setNumber(row, column, value.toDouble(), style);
        return;
    default: {
        // Other types, bool among them, go in as their text. Empty text writes nothing.
        const QString text = value.toString();
        if (!text.isEmpty())
            setText(row, column, text, style);
    }
    }
}

void XlsWriter::setColumnWidth(int column, double characters)
{
    // Widths are given in characters. sheet converts them to units of 1/256 of a character.
    if (column >= 0 && column < kMaxColumns)
        m_widths[column] = characters;
}

QByteArray XlsWriter::globals(const QList<QString> &strings, quint32 sheetOffset) const
{
    QByteArray out;
    record(out, rBOF, bof(0x0005));
    {
        Bytes b;
        b.u16(1200); // UTF-16
        record(out, rCODEPAGE, b.data);
    }
    {
        Bytes b;
        b.u16(0);
        b.u16(0);
        b.u16(0x3000);
        b.u16(0x1E00);
        b.u16(0x0038);
        b.u16(0);
        b.u16(0);
        b.u16(1);
        b.u16(0x0258);
        record(out, rWINDOW1, b.data);
    }
    // Fonts 0-3, then 5 (index 4 does not exist in BIFF): the bold header font.
    for (int i = 0; i < 4; ++i)
        record(out, rFONT, font(false));
    record(out, rFONT, font(true));
    record(out, rFORMAT, format(kDateFormat, u"dd\\.mm\\.yyyy"_s));
    record(out, rFORMAT, format(kAmountFormat, u"#,##0.00"_s));
    // The 15 style XFs come first, so the cell XFs land at 15 to 18 to match xfPlain, xfDate,
    // xfAmount and xfBold. xfBold uses font 5, the bold one.
    for (int i = 0; i < 15; ++i)
        record(out, rXF, xf(0, 0, true));
    record(out, rXF, xf(0, 0, false));
    record(out, rXF, xf(0, kDateFormat, false));
    record(out, rXF, xf(0, kAmountFormat, false));
    record(out, rXF, xf(5, 0, false));
    {
        Bytes b;
        b.u16(0x8000);
        b.u8(0);
        b.u8(0xFF);
        record(out, rSTYLE, b.data);
    }
    {
        Bytes b;
        // This is the absolute position of the worksheet's BOF within the stream. toBytes learns
        // it from a first sizing pass.
        b.u32(sheetOffset);
        b.u8(0);
        b.u8(0);
        b.u8(quint8(m_sheetName.size()));
        b.u8(0x01);
        b.utf16(m_sheetName);
        record(out, rBOUNDSHEET, b.data);
    }
    // Every text cell counts, repeats included, toward the table's total.
    quint32 total = 0;
    for (const auto &row : m_rows)
        for (const Cell &c : row)
            total += c.kind == Cell::Kind::Text ? 1 : 0;
    out += sst(strings, total);
    record(out, rEOF, {});
    return out;
}

QByteArray XlsWriter::sheet(const QHash<QString, quint32> &stringIndex) const
{
    QByteArray out;
    record(out, rBOF, bof(0x0010));
    {
        // The used area runs from 0 to one past the highest row and column. Cells at (0,0) and
        // (4,2) give rows 0 to 5 and columns 0 to 3.
        int lastCol = -1;
        for (const auto &row : m_rows)
            if (!row.isEmpty())
                lastCol = std::max(lastCol, row.lastKey());
        Bytes b;
        b.u32(0);
        b.u32(m_rows.isEmpty() ? 0 : quint32(m_rows.lastKey() + 1));
        b.u16(0);
        b.u16(quint16(lastCol + 1));
        b.u16(0);
        record(out, rDIMENSIONS, b.data);
    }
    for (auto it = m_widths.cbegin(); it != m_widths.cend(); ++it) {
        Bytes b;
        b.u16(quint16(it.key()));
        b.u16(quint16(it.key()));
        // The width is stored in 1/256 of a character and kept between 1 and about 256 characters,
        // so 12.5 becomes 3200.
        b.u16(quint16(std::clamp(it.value() * 256.0, 256.0, 65535.0)));
        b.u16(xfPlain);
        b.u16(0);
        b.u16(0);
        record(out, rCOLINFO, b.data);
    }
    {
        Bytes b;
        b.u16(0x06B6);
        b.u16(0);
        b.u16(0);
        b.u16(0x40);
        b.u16(0);
        b.u16(0);
        b.u16(0);
        b.u32(0);
        record(out, rWINDOW2, b.data);
    }
    for (auto r = m_rows.cbegin(); r != m_rows.cend(); ++r) {
        for (auto c = r.value().cbegin(); c != r.value().cend(); ++c) {
            const Cell &cell = c.value();
            Bytes b;
            b.u16(quint16(r.key()));
            b.u16(quint16(c.key()));
            quint16 x = cell.style == Style::Bold     ? xfBold
                        : cell.style == Style::Amount ? xfAmount
                                                      : xfPlain;
            // Date cells always use the date format, whatever style is stored.
            if (cell.kind == Cell::Kind::Date)
                x = xfDate;
            b.u16(x);
            if (cell.kind == Cell::Kind::Text) {
                // This is the text's index in the shared string table, assigned in toBytes by
                // order of first appearance.
                b.u32(stringIndex.value(cell.text));
                record(out, rLABELSST, b.data);
            } else {
                b.f64(cell.number);
                record(out, rNUMBER, b.data);
            }
        }
    }
    record(out, rEOF, {});
    return out;
}

QByteArray XlsWriter::toBytes() const
{
    QList<QString> strings;
    QHash<QString, quint32> index;
    // Strings are numbered in order of first appearance, row by row, which is the order sst writes
    // them in.
    for (const auto &row : m_rows)
        for (const Cell &c : row)
            if (c.kind == Cell::Kind::Text && !index.contains(c.text)) {
                index.insert(c.text, quint32(strings.size()));
                strings.append(c.text);
            }
    // The sheet's offset goes into the globals, whose size does not depend on it.
    const QByteArray sizing = globals(strings, 0);
    // The second pass uses the measured size as the sheet offset. The size stays the same because
    // the offset field is a fixed 4 bytes.
    QByteArray workbook = globals(strings, quint32(sizing.size()));
    workbook += sheet(index);
    return compoundFileWithWorkbook(workbook);
}

bool XlsWriter::save(const QString &path, QString *error) const
{
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // leaves any existing file as it was. error may be null.
    if (!f.open(QIODevice::WriteOnly) || f.write(toBytes()) < 0 || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace ks
