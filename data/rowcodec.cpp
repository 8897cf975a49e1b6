/*
 * Packs a row of column values into one byte array and reads single values back. Each value is a
 * one-byte tag and a payload: a fixed size for numbers, dates, times, blob references and
 * booleans, a varint length plus bytes for text and byte arrays, and nothing for null. A value is
 * found by walking the tags from the start, so reaching column n costs a scan of the n values
 * before it. Writer appends values; decode, scaledAt and replaced read one value or splice a new
 * one in; encodeOne and encodeAll write blob references as they are and encode anything else by
 * the column's kind.
 */
#include "data/rowcodec.h"

#include "data/fberror.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <cstring>

namespace fb::rowcodec {

namespace {

template <typename T> T readAt(const char *p)
{
    // Payloads sit at any byte offset, so memcpy is used in place of a cast that would need
    // alignment.
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Base-128, low bits first: each byte gives 7 bits and a set high bit means more follow; p ends
// just past the varint. E.g. 0xAC 0x02 gives 44 + (2 << 7) = 300.
uint64_t readVarint(const char *&p)
{
    uint64_t v = 0;
    int shift = 0;
    for (;;) {
        const auto b = static_cast<uint8_t>(*p++);
        v |= uint64_t(b & 0x7f) << shift;
        if (!(b & 0x80))
            return v;
        shift += 7;
    }
}

// Size of the payload that follows a tag at p (p points just after the tag).
const char *skipPayload(Tag tag, const char *p)
{
    // Scaled is a scale byte plus an 8-byte integer, hence 9; Timestamp is two 4-byte integers.
    switch (tag) {
    case Null:
        return p;
    case Int32:
    case Date:
    case Time:
        return p + 4;
    case Int64:
    case Double:
    case Blob:
    case Timestamp:
        return p + 8;
    case Scaled:
        return p + 9;
    case Bool:
        return p + 1;
    case Text:
    case Bytes: {
        const uint64_t len = readVarint(p);
        return p + len;
    }
    }
    return p;
}

// 10 to the n by repeated multiplication; n of 0 or less gives 1, e.g. pow10(2) is 100.
int64_t pow10(int n)
{
    int64_t r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

} // namespace

void Writer::put(const void *p, size_t n)
{
    const char *c = static_cast<const char *>(p);
    m_buf.insert(m_buf.end(), c, c + n);
}

void Writer::varint(uint64_t v)
{
    // Mirrors readVarint: 300 is written as 0xAC then 0x02.
    while (v >= 0x80) {
        m_buf.push_back(char((v & 0x7f) | 0x80));
        v >>= 7;
    }
    m_buf.push_back(char(v));
}

void Writer::int32(int32_t v)
{
    m_buf.push_back(char(Int32));
    put(&v, 4);
}
void Writer::int64(int64_t v)
{
    m_buf.push_back(char(Int64));
    put(&v, 8);
}
void Writer::scaled(int64_t v, int scale)
{
    m_buf.push_back(char(Scaled));
    // The scale is stored as one byte ahead of the unscaled integer; readers take it back as
    // unsigned.
    m_buf.push_back(char(scale));
    put(&v, 8);
}
void Writer::dbl(double v)
{
    m_buf.push_back(char(Double));
    put(&v, 8);
}
void Writer::date(int32_t jd)
{
    m_buf.push_back(char(Date));
    put(&jd, 4);
}
void Writer::time(int32_t ms)
{
    m_buf.push_back(char(Time));
    put(&ms, 4);
}
void Writer::timestamp(int32_t jd, int32_t ms)
{
    m_buf.push_back(char(Timestamp));
    put(&jd, 4);
    put(&ms, 4);
}
void Writer::text(const char *utf8, size_t len)
{
    m_buf.push_back(char(Text));
    varint(len);
    put(utf8, len);
}
void Writer::bytes(const char *data, size_t len)
{
    m_buf.push_back(char(Bytes));
    varint(len);
    put(data, len);
}
void Writer::blob(BlobRef ref)
{
    m_buf.push_back(char(Blob));
    put(&ref.high, 4);
    put(&ref.low, 4);
}
void Writer::boolean(bool v)
{
    m_buf.push_back(char(Bool));
    m_buf.push_back(char(v ? 1 : 0));
}

void Writer::variant(const QVariant &v, const Column &c)
{
    // Null or invalid input becomes a Null tag whatever the column's kind.
    if (!v.isValid() || v.isNull()) {
        null();
        return;
    }
    using K = Column::Kind;
    bool ok = true;
    switch (c.kind) {
    case K::Integer:
        int32(static_cast<int32_t>(v.toLongLong(&ok)));
        break;
    case K::BigInt:
        int64(v.toLongLong(&ok));
        break;
    case K::Scaled: {
        const double d = v.toDouble(&ok);
        // Stored as an integer count of 10^-scale units, rounded half away from zero: 0.125 with
        // scale 2 gives llround(12.5) = 13.
        scaled(static_cast<int64_t>(std::llround(d * double(pow10(c.scale)))), c.scale);
        break;
    }
    case K::Double:
        dbl(v.toDouble(&ok));
        break;
    case K::Date: {
        const QDate d = v.toDate();
        ok = d.isValid();
        date(static_cast<int32_t>(d.toJulianDay()));
        break;
    }
    case K::Time: {
        const QTime t = v.toTime();
        ok = t.isValid();
        time(t.msecsSinceStartOfDay());
        break;
    }
    case K::Timestamp: {
        const QDateTime dt = v.toDateTime();
        ok = dt.isValid();
        timestamp(static_cast<int32_t>(dt.date().toJulianDay()), dt.time().msecsSinceStartOfDay());
        break;
    }
    case K::BinaryBlob: {
        const QByteArray b = v.toByteArray();
        bytes(b.constData(), size_t(b.size()));
        break;
    }
    case K::Boolean:
        boolean(v.toBool());
        break;
    case K::Text:
    case K::TextBlob:
    // Text, text blobs and unknown kinds are all stored as UTF-8 text.
    case K::Unknown: {
        const QByteArray u = v.toString().toUtf8();
        text(u.constData(), size_t(u.size()));
        break;
    }
    }
    // ok gathers the conversion result of the kinds that check it, and a failure is reported with
    // the column's name and the rejected value.
    if (!ok)
        throw Error(QStringLiteral("\"%1\" alanına geçersiz değer: %2").arg(c.name, v.toString()));
}

// Walks the first index values, so index must not exceed the number of values in the row.
qsizetype offsetOf(const QByteArray &row, int index)
{
    const char *base = row.constData();
    const char *p = base;
    for (int i = 0; i < index; ++i) {
        const auto tag = static_cast<Tag>(*p++);
        p = skipPayload(tag, p);
    }
    return p - base;
}

Tag tagAt(const QByteArray &row, int index)
{
    return static_cast<Tag>(row.constData()[offsetOf(row, index)]);
}

QVariant decode(const QByteArray &row, int index)
{
    const char *p = row.constData() + offsetOf(row, index);
    const auto tag = static_cast<Tag>(*p++);
    switch (tag) {
    case Null:
        return {};
    case Int32:
        return readAt<int32_t>(p);
    case Int64:
        return qlonglong(readAt<int64_t>(p));
    case Scaled: {
        const int scale = static_cast<uint8_t>(*p);
        // Scaled values come back as a double, e.g. 1235 with scale 2 gives 12.35; scaledAt
        // returns the exact integer.
        return double(readAt<int64_t>(p + 1)) / double(pow10(scale));
    }
    case Double:
        return readAt<double>(p);
    case Date:
        return QDate::fromJulianDay(readAt<int32_t>(p));
    case Time:
        return QTime::fromMSecsSinceStartOfDay(readAt<int32_t>(p));
    case Timestamp:
        return QDateTime(QDate::fromJulianDay(readAt<int32_t>(p)),
                         QTime::fromMSecsSinceStartOfDay(readAt<int32_t>(p + 4)));
    case Text: {
        const uint64_t len = readVarint(p);
        return QString::fromUtf8(p, qsizetype(len));
    }
    case Bytes: {
        const uint64_t len = readVarint(p);
        return QByteArray(p, qsizetype(len));
    }
    case Blob: {
        BlobRef ref{readAt<uint32_t>(p), readAt<uint32_t>(p + 4)};
        return QVariant::fromValue(ref);
    }
    case Bool:
        return *p != 0;
    }
    return {};
}

bool scaledAt(const QByteArray &row, int index, int64_t *value, int *scale)
{
    const char *p = row.constData() + offsetOf(row, index);
    // Any other tag, Null included, gives false and leaves value and scale untouched.
    if (static_cast<Tag>(*p) != Scaled)
        return false;
    *scale = static_cast<uint8_t>(p[1]);
    *value = readAt<int64_t>(p + 2);
    return true;
}

QByteArray replaced(const QByteArray &row, int index, const QByteArray &encodedValue)
{
    const qsizetype start = offsetOf(row, index);
    const char *p = row.constData() + start;
    const auto tag = static_cast<Tag>(*p++);
    // end is just past the old value, so the old and new encodings may differ in size; the bytes
    // after it are copied unchanged.
    const qsizetype end = skipPayload(tag, p) - row.constData();
    QByteArray out;
    out.reserve(row.size() - (end - start) + encodedValue.size());
    out.append(row.constData(), start);
    out.append(encodedValue);
    out.append(row.constData() + end, row.size() - end);
    return out;
}

QByteArray encodeOne(const QVariant &v, const Column &c)
{
    Writer w;
    // A blob reference is written as a reference whatever the column's kind.
    if (v.userType() == qMetaTypeId<BlobRef>())
        w.blob(v.value<BlobRef>());
    else
        w.variant(v, c);
    return w.take();
}

QByteArray encodeAll(const QVector<QVariant> &values, const std::vector<Column> &cols)
{
    Writer w;
    for (size_t i = 0; i < cols.size(); ++i) {
        // QVector::value gives an invalid QVariant past the end, so a short vector encodes its
        // missing trailing columns as Null.
        const QVariant &v = values.value(qsizetype(i));
        if (v.userType() == qMetaTypeId<BlobRef>())
            w.blob(v.value<BlobRef>());
        else
            w.variant(v, cols[i]);
    }
    return w.take();
}

} // namespace fb::rowcodec
