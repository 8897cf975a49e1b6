/*
 * Wraps one prepared Firebird statement. The constructor turns named parameters into positional
 * ones, prepares the SQL, and records where every input and output field sits in the message
 * buffers, plus a Column per output with a unique upper-cased name. Parameter values stay as
 * QVariants until execute or open, which bind all of them into the input buffer through
 * writeParam. fetch fills the output buffer one row at a time; encodeRow turns it into the compact
 * row bytes that value decodes. Blob ids pass through unread and are read on demand in the
 * statement's transaction.
 */
#include "data/statement.h"

#include "data/connection.h"
#include "data/fbcore.h"
#include "data/sqlparams.h"
#include "data/transaction.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QTime>
#include <cmath>
#include <cstring>

using namespace Firebird;

namespace fb {

namespace {

constexpr int kOctets = 1;                   // character set OCTETS: binary text
// Example: Julian day 2451545 becomes ISC day 51544, and back again in encodeRow.
constexpr qint64 kJulianOfIscZero = 2400001; // 17 Nov 1858, day 0 of ISC_DATE

// A count of zero or less gives 1; only the small scales of numeric columns are passed in.
int64_t pow10(int n)
{
    int64_t r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// Firebird reports scale as a negative power of ten, so any nonzero scale on an integer type marks
// a fixed-point column. Text in the OCTETS character set counts as binary, and blob subtype 1
// counts as text.
Column::Kind kindOf(unsigned type, int scale, int subType, int charSet)
{
    switch (type) {
    case SQL_SHORT:
    case SQL_LONG:
        return scale ? Column::Kind::Scaled : Column::Kind::Integer;
    case SQL_INT64:
        return scale ? Column::Kind::Scaled : Column::Kind::BigInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Column::Kind::Double;
    case SQL_TEXT:
    case SQL_VARYING:
        return charSet == kOctets ? Column::Kind::BinaryBlob : Column::Kind::Text;
    case SQL_TYPE_DATE:
        return Column::Kind::Date;
    case SQL_TYPE_TIME:
        return Column::Kind::Time;
    case SQL_TIMESTAMP:
        return Column::Kind::Timestamp;
    case SQL_BLOB:
        return subType == 1 ? Column::Kind::TextBlob : Column::Kind::BinaryBlob;
    case SQL_BOOLEAN:
        return Column::Kind::Boolean;
    default:
        return Column::Kind::Unknown;
    }
}

ISC_DATE toIscDate(const QDate &d)
{
    return static_cast<ISC_DATE>(d.toJulianDay() - kJulianOfIscZero);
}

// Opens the blob by its id inside the given transaction and appends it segment by segment, at most
// 16 KiB per call, until getSegment reports no more data.
QByteArray readBlob(Transaction *t, BlobRef ref)
{
    ISC_QUAD id;
    id.gds_quad_high = static_cast<ISC_LONG>(ref.high);
    id.gds_quad_low = ref.low;
    QByteArray out;
    guard([&] {
        Status st;
        Handle blob(t->connection()->attachment()->openBlob(&st, t->handle(), &id, 0, nullptr));
        char buf[16384];
        for (;;) {
            unsigned got = 0;
            // got holds the bytes actually copied, which can be fewer than the buffer, so every
            // result other than no-data is appended.
            const int rc = blob->getSegment(&st, sizeof buf, buf, &got);
            if (rc == IStatus::RESULT_NO_DATA)
                break;
            out.append(buf, got);
        }
        finish(blob, [](IBlob *b, auto *s) { b->close(s); });
    });
    return out;
}

} // namespace

Statement::Statement(Transaction *transaction, const QString &sql)
    : m_transaction(transaction), m_sql(sql)
{
    // Each name in the parsed list matches one '?', so a name used twice gets two value slots, and
    // setParameter by name fills both.
    const ParsedSql parsed = parseNamedParameters(sql);
    m_paramNames = parsed.names;
    m_params.resize(size_t(m_paramNames.size()));
    IAttachment *att = transaction->connection()->attachment();
    guard([&] {
        Status st;
        // Members own what is got here: a failure further on releases it all as the
        // constructor unwinds.
        m_stmt.reset(att->prepare(&st, transaction->handle(), 0, parsed.sql.toUtf8().constData(), 3,
                                  IStatement::PREPARE_PREFETCH_METADATA));
        m_type = m_stmt->getType(&st);
        m_inMeta.reset(m_stmt->getInputMetadata(&st));
        m_outMeta.reset(m_stmt->getOutputMetadata(&st));
        m_inBuf.assign(m_inMeta->getMessageLength(&st), 0);
        m_outBuf.assign(m_outMeta->getMessageLength(&st), 0);
        const unsigned inCount = m_inMeta->getCount(&st);
        // Clearing the low bit removes Firebird's nullable flag from the type code, so the
        // switches compare plain types; nullness is read from the null offset instead.
        for (unsigned i = 0; i < inCount; ++i)
            m_in.push_back(InSlot{m_inMeta->getType(&st, i) & ~1u, m_inMeta->getOffset(&st, i),
                                  m_inMeta->getNullOffset(&st, i), m_inMeta->getLength(&st, i),
                                  m_inMeta->getScale(&st, i)});
        const unsigned n = m_outMeta->getCount(&st);
        QSet<QString> used;
        for (unsigned i = 0; i < n; ++i) {
            OutSlot s{m_outMeta->getType(&st, i) & ~1u,
                      m_outMeta->getOffset(&st, i),
                      m_outMeta->getNullOffset(&st, i),
                      m_outMeta->getLength(&st, i),
                      m_outMeta->getScale(&st, i),
                      m_outMeta->getSubType(&st, i),
                      static_cast<int>(m_outMeta->getCharSet(&st, i))};
            m_out.push_back(s);
            Column c;
            QString name = QString::fromUtf8(m_outMeta->getAlias(&st, i)).trimmed().toUpper();
            // A repeated name (a join of two tables) gets "1", then "2", ... as its suffix.
            QString unique = name;
            // For columns ID, ID1, ID the third tries ID1, finds it taken, and becomes ID2.
            for (int k = 1; used.contains(unique); ++k)
                unique = name + QString::number(k);
            used.insert(unique);
            c.name = unique;
            c.relation = QString::fromUtf8(m_outMeta->getRelation(&st, i)).trimmed();
            c.kind = kindOf(s.type, s.scale, s.subType, s.charSet);
            // A Firebird scale of -2 means two digits after the point, so Column::scale becomes 2.
            c.scale = -s.scale;
            c.length = s.length;
            m_columns.push_back(c);
        }
    });
}

Statement::Statement(Statement &&) noexcept = default;

// The cursor is closed before the statement that opened it is freed.
Statement::~Statement()
{
    finishQuietly(m_cursor, [](IResultSet *r, auto *st) { r->close(st); });
    finishQuietly(m_stmt, [](IStatement *s, auto *st) { s->free(st); });
}

bool Statement::hasParameter(const QString &name) const
{
    return m_paramNames.contains(name.toUpper());
}

// Sets every position that uses the name; a name not in the SQL changes nothing and raises no
// error.
void Statement::setParameter(const QString &name, const QVariant &value)
{
    const QString up = name.toUpper();
    for (qsizetype i = 0; i < m_paramNames.size(); ++i)
        if (m_paramNames[i] == up)
            m_params[size_t(i)] = value;
}

void Statement::setParameter(int index, const QVariant &value)
{
    // at() throws std::out_of_range for a position outside the parameter list.
    m_params.at(size_t(index)) = value;
}

// Matches the unique names, so the second "ID" of a join is found as "ID1"; -1 when no column has
// the name.
int Statement::columnIndex(const QString &name) const
{
    const QString up = name.toUpper();
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name == up)
            return int(i);
    return -1;
}

// Position i indexes both the input fields and the parameter names, since each '?' yields one name
// and one input field.
void Statement::writeParam(int i, const QVariant &v)
{
    const InSlot &slot = m_in.at(size_t(i));
    const unsigned type = slot.type;
    const unsigned off = slot.offset;
    const unsigned nullOff = slot.nullOffset;
    const unsigned len = slot.length;
    const int scale = slot.scale;
    unsigned char *data = m_inBuf.data() + off;
    auto *nullFlag = reinterpret_cast<short *>(m_inBuf.data() + nullOff);
    // An invalid or null QVariant only sets the null flag to -1; the data bytes keep whatever they
    // held.
    if (!v.isValid() || v.isNull()) {
        *nullFlag = -1;
        return;
    }
    *nullFlag = 0;
    const QString name = m_paramNames.value(i);
    auto bad = [&] {
        return Error(
            QStringLiteral("\"%1\" parametresine geçersiz değer: %2").arg(name, v.toString()));
    };
    bool ok = true;
    switch (type) {
    case SQL_TEXT:
    case SQL_VARYING: {
        QByteArray bytes;
        // Dates go in as dd.MM.yyyy text and doubles with 15 significant digits; anything else
        // goes through toString.
        if (v.typeId() == QMetaType::QByteArray)
            bytes = v.toByteArray();
        else if (v.typeId() == QMetaType::QDate)
            bytes = v.toDate().toString(QStringLiteral("dd.MM.yyyy")).toUtf8();
        else if (v.typeId() == QMetaType::Double)
            bytes = QByteArray::number(v.toDouble(), 'g', 15);
        else
            bytes = v.toString().toUtf8();
        // The limit is the field's length in bytes, not characters: "ağaç" is 4 characters but 6
        // UTF-8 bytes. An over-long value is refused with a string-truncation error.
        if (unsigned(bytes.size()) > len)
            throw Error(QStringLiteral("\"%1\" alanı için değer çok uzun (en çok %2 bayt): %3")
                            .arg(name)
                            .arg(len)
                            .arg(v.toString().left(60)),
                        -303, isc_string_truncation, QStringLiteral("22001"));
        // VARCHAR takes a 2-byte length followed by the bytes; CHAR is filled with spaces up to
        // its full length first.
        if (type == SQL_VARYING) {
            const auto n = static_cast<unsigned short>(bytes.size());
            std::memcpy(data, &n, 2);
            std::memcpy(data + 2, bytes.constData(), size_t(bytes.size()));
        } else {
            std::memset(data, ' ', len);
            std::memcpy(data, bytes.constData(), size_t(bytes.size()));
        }
        break;
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        int64_t n;
        // A scaled field or a double value goes through a double and is rounded to the nearest
        // unit: 2.5 into scale -2 becomes 250, and 3.456 into scale -2 becomes 346.
        if (scale == 0 && v.typeId() != QMetaType::Double) {
            n = v.toLongLong(&ok);
        } else {
            const double d = v.toDouble(&ok);
            n = static_cast<int64_t>(std::llround(d * double(pow10(-scale))));
        }
        if (!ok)
            throw bad();
        if (type == SQL_SHORT) {
            const auto s = static_cast<int16_t>(n);
            std::memcpy(data, &s, 2);
        } else if (type == SQL_LONG) {
            const auto s = static_cast<int32_t>(n);
            std::memcpy(data, &s, 4);
        } else {
            std::memcpy(data, &n, 8);
        }
        break;
    }
    case SQL_FLOAT: {
        const float f = static_cast<float>(v.toDouble(&ok));
        std::memcpy(data, &f, 4);
        break;
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        const double d = v.toDouble(&ok);
        std::memcpy(data, &d, 8);
        break;
    }
    case SQL_TYPE_DATE: {
        // Text dates are read as day.month.year, with or without leading zeros.
        QDate d = v.typeId() == QMetaType::QString
                      ? QDate::fromString(v.toString(), QStringLiteral("d.M.yyyy"))
                      : v.toDate();
        if (!d.isValid())
            throw bad();
        const ISC_DATE x = toIscDate(d);
        std::memcpy(data, &x, 4);
        break;
    }
    case SQL_TYPE_TIME: {
        const QTime t = v.toTime();
        if (!t.isValid())
            throw bad();
        // ISC_TIME counts tenths of a millisecond: one hour, 3,600,000 ms, is stored as
        // 36,000,000.
        const ISC_TIME x = static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10;
        std::memcpy(data, &x, 4);
        break;
    }
    case SQL_TIMESTAMP: {
        // A plain QDate is taken as midnight of that day.
        const QDateTime dt =
            v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
        if (!dt.isValid())
            throw bad();
        ISC_TIMESTAMP x;
        x.timestamp_date = toIscDate(dt.date());
        x.timestamp_time = static_cast<ISC_TIME>(dt.time().msecsSinceStartOfDay()) * 10;
        std::memcpy(data, &x, 8);
        break;
    }
    case SQL_BOOLEAN: {
        const unsigned char b = v.toBool() ? 1 : 0;
        *data = b;
        break;
    }
    case SQL_BLOB: {
        // An existing blob id is written back as it is, so the content is not copied. Other values
        // become a new blob written in 32 KiB segments, and its id goes into the field.
        if (v.userType() == qMetaTypeId<BlobRef>()) {
            const BlobRef ref = v.value<BlobRef>();
            ISC_QUAD id;
            id.gds_quad_high = static_cast<ISC_LONG>(ref.high);
            id.gds_quad_low = ref.low;
            std::memcpy(data, &id, sizeof id);
            break;
        }
        const QByteArray bytes =
            v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
        guard([&] {
            Status bst;
            ISC_QUAD id;
            Handle blob(m_transaction->connection()->attachment()->createBlob(
                &bst, m_transaction->handle(), &id, 0, nullptr));
            for (qsizetype pos = 0; pos < bytes.size(); pos += 32768) {
                const auto n = static_cast<unsigned>(qMin<qsizetype>(32768, bytes.size() - pos));
                blob->putSegment(&bst, n, bytes.constData() + pos);
            }
            finish(blob, [](IBlob *b, auto *s) { b->close(s); });
            std::memcpy(data, &id, sizeof id);
        });
        break;
    }
    // A SQL_NULL field carries only the null flag, set above.
    case SQL_NULL:
        break;
    default:
        throw bad();
    }
    // Catches conversions that failed in the float and double cases, which do not throw on their
    // own.
    if (!ok)
        throw bad();
}

void Statement::bindInputs()
{
    // Every parameter is rebound on each run; a slot never set holds an invalid QVariant and goes
    // in as null.
    for (size_t i = 0; i < m_params.size(); ++i)
        writeParam(int(i), m_params[i]);
}

void Statement::execute()
{
    bindInputs();
    guard([&] {
        Status st;
        // The output message is passed only when the statement has result columns, for example a
        // procedure that returns values.
        const bool hasOut = !m_columns.empty();
        m_stmt->execute(&st, m_transaction->handle(), m_inMeta.get(), m_inBuf.data(),
                        hasOut ? m_outMeta.get() : nullptr, hasOut ? m_outBuf.data() : nullptr);
    });
    // Any statement other than a select is reported to the transaction as a write.
    if (m_type != isc_info_sql_stmt_select && m_type != isc_info_sql_stmt_select_for_upd)
        m_transaction->noteWrite();
}

quint64 Statement::affectedRecords()
{
    return guard([&] {
        Status st;
        return quint64(m_stmt->getAffectedRecords(&st));
    });
}

void Statement::open()
{
    // A cursor left from an earlier run (a fetch that failed) is of no use any more.
    finishQuietly(m_cursor, [](IResultSet *r, auto *st) { r->close(st); });
    bindInputs();
    guard([&] {
        Status st;
        m_cursor.reset(m_stmt->openCursor(&st, m_transaction->handle(), m_inMeta.get(),
                                          m_inBuf.data(), m_outMeta.get(), 0));
    });
}

bool Statement::fetch()
{
    // Without an open cursor there is nothing to read. fetchNext overwrites the single output
    // buffer, so a row must be encoded or read before the next fetch.
    if (!m_cursor)
        return false;
    return guard([&] {
        Status st;
        return m_cursor->fetchNext(&st, m_outBuf.data()) == IStatus::RESULT_OK;
    });
}

void Statement::close()
{
    if (!m_cursor)
        return;
    // The cursor is gone from the statement either way; a failed close still releases it.
    Handle cursor = std::move(m_cursor);
    guard([&] { finish(cursor, [](IResultSet *r, auto *st) { r->close(st); }); });
}

// Writes one entry per output column in order, so index i in rowcodec::decode matches
// m_columns[i]. A nonzero null indicator always gives Null, whatever the type.
void Statement::encodeRow(rowcodec::Writer &w) const
{
    const unsigned char *buf = m_outBuf.data();
    for (const OutSlot &s : m_out) {
        if (*reinterpret_cast<const short *>(buf + s.nullOffset)) {
            w.null();
            continue;
        }
        const unsigned char *p = buf + s.offset;
        switch (s.type) {
        case SQL_SHORT: {
            int16_t v;
            std::memcpy(&v, p, 2);
            // Scale goes to the writer as a positive digit count: a stored 12345 at scale -2 is
            // written as value 12345 with scale 2.
            s.scale ? w.scaled(v, -s.scale) : w.int32(v);
            break;
        }
        case SQL_LONG: {
            int32_t v;
            std::memcpy(&v, p, 4);
            s.scale ? w.scaled(v, -s.scale) : w.int32(v);
            break;
        }
        case SQL_INT64: {
            int64_t v;
            std::memcpy(&v, p, 8);
            s.scale ? w.scaled(v, -s.scale) : w.int64(v);
            break;
        }
        case SQL_FLOAT: {
            float v;
            std::memcpy(&v, p, 4);
            w.dbl(v);
            break;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double v;
            std::memcpy(&v, p, 8);
            w.dbl(v);
            break;
        }
        case SQL_VARYING: {
            unsigned short n;
            std::memcpy(&n, p, 2);
            if (s.charSet == kOctets)
                w.bytes(reinterpret_cast<const char *>(p + 2), n);
            else
                w.text(reinterpret_cast<const char *>(p + 2), n);
            break;
        }
        case SQL_TEXT: {
            size_t n = s.length;
            // OCTETS text keeps its padding bytes; other CHAR text loses trailing spaces, so "AB
            // " in CHAR(4) becomes "AB".
            if (s.charSet == kOctets) {
                w.bytes(reinterpret_cast<const char *>(p), n);
                break;
            }
            while (n > 0 && p[n - 1] == ' ')
                --n;
            w.text(reinterpret_cast<const char *>(p), n);
            break;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE d;
            std::memcpy(&d, p, 4);
            w.date(static_cast<int32_t>(qint64(d) + kJulianOfIscZero));
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME t;
            std::memcpy(&t, p, 4);
            // Dividing by 10 turns tenths of a millisecond into milliseconds and drops the last
            // digit.
            w.time(static_cast<int32_t>(t / 10));
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, p, 8);
            w.timestamp(static_cast<int32_t>(qint64(ts.timestamp_date) + kJulianOfIscZero),
                        static_cast<int32_t>(ts.timestamp_time / 10));
            break;
        }
        case SQL_BLOB: {
            ISC_QUAD q;
            std::memcpy(&q, p, sizeof q);
            // Only the id is stored; the content is read later through value or the read
            // functions.
            w.blob(BlobRef{static_cast<uint32_t>(q.gds_quad_high), q.gds_quad_low});
            break;
        }
        case SQL_BOOLEAN:
            w.boolean(*p != 0);
            break;
        default:
            // An unrecognised type still writes a Null tag, so the count of entries stays equal to
            // the column count.
            w.null();
            break;
        }
    }
}

QVariant Statement::value(int column) const
{
    // Each call encodes the whole current row again and decodes the one column asked for.
    rowcodec::Writer w;
    encodeRow(w);
    const QByteArray row = w.take();
    QVariant v = rowcodec::decode(row, column);
    // A blob is read at once in the statement's transaction: text blobs come back as a UTF-8
    // decoded QString, others as a QByteArray.
    if (v.userType() == qMetaTypeId<BlobRef>()) {
        const Column &c = m_columns.at(size_t(column));
        if (c.kind == Column::Kind::TextBlob)
            return readTextBlob(m_transaction, v.value<BlobRef>());
        return readBinaryBlob(m_transaction, v.value<BlobRef>());
    }
    return v;
}

QString Statement::readTextBlob(Transaction *t, BlobRef ref)
{
    return QString::fromUtf8(readBlob(t, ref));
}

QByteArray Statement::readBinaryBlob(Transaction *t, BlobRef ref)
{
    return readBlob(t, ref);
}

} // namespace fb
