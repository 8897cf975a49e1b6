#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

namespace fb {

// What a result column holds, as the datasets and models need to know it.
struct Column
{
    enum class Kind {
        Integer,
        BigInt,
        Scaled,
        Double,
        Text,
        Date,
        Time,
        Timestamp,
        TextBlob,
        BinaryBlob,
        Boolean,
        Unknown
    };
    QString name;     // made unique within a result: a repeated name gets "1", "2", ...
    QString relation; // table it comes from, when the server says
    Kind kind = Kind::Unknown;
    int scale = 0; // for Scaled: digits after the point
    unsigned length = 0;
};

// A blob that has not been read yet: the server's id, read on first access.
struct BlobRef
{
    uint32_t high = 0;
    uint32_t low = 0;
};

// Rows are kept as one compact byte string each: a tag byte per column followed by its
// payload. A hundred thousand joined rows fit in tens of megabytes this way.
namespace rowcodec {

enum Tag : uint8_t {
    Null = 0,
    Int32,
    Int64,
    Scaled,
    Double,
    Date,
    Time,
    Timestamp,
    Text,
    Bytes,
    Blob,
    Bool
};

class Writer
{
public:
    void clear() { m_buf.clear(); }
    void null() { m_buf.push_back(char(Null)); }
    void int32(int32_t v);
    void int64(int64_t v);
    void scaled(int64_t v, int scale);
    void dbl(double v);
    void date(int32_t julianDay);
    void time(int32_t msecs);
    void timestamp(int32_t julianDay, int32_t msecs);
    void text(const char *utf8, size_t len);
    void bytes(const char *data, size_t len);
    void blob(BlobRef ref);
    void boolean(bool v);
    // A value coming from the program (an edit), stored the way the column keeps it.
    void variant(const QVariant &v, const Column &c);
    QByteArray take() const { return QByteArray(m_buf.data(), qsizetype(m_buf.size())); }

private:
    void put(const void *p, size_t n);
    void varint(uint64_t v);
    std::vector<char> m_buf;
};

// Position of column `index` in an encoded row.
qsizetype offsetOf(const QByteArray &row, int index);
Tag tagAt(const QByteArray &row, int index);
// Decoded value; a blob not yet read comes back as a BlobRef inside the QVariant.
QVariant decode(const QByteArray &row, int index);
// The scaled integer of a Scaled value (exact amounts); nullopt unless the tag is Scaled.
bool scaledAt(const QByteArray &row, int index, int64_t *value, int *scale);
// The row with column `index` replaced by an already encoded value.
QByteArray replaced(const QByteArray &row, int index, const QByteArray &encodedValue);
QByteArray encodeOne(const QVariant &v, const Column &c);
QByteArray encodeAll(const QVector<QVariant> &values, const std::vector<Column> &cols);

} // namespace rowcodec
} // namespace fb

Q_DECLARE_METATYPE(fb::BlobRef)
