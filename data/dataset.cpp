/*
 * Keeps a query's result in memory with a current-row cursor, the way the app's forms browse and
 * edit data. load runs the select and stores each row as a rowcodec-encoded byte array with a
 * serial number. m_visible maps visible positions to stored indexes through an optional filter.
 * Editing copies the current row into m_buffer; post runs the insert or update SQL bound from it
 * and re-encodes the row, and cancel discards it. Blob columns hold references until first read. A
 * master dataset supplies :ID and triggers a reload on scroll or close. Prepared statements are
 * cached per SQL slot and dropped when the text changes or the connection is about to disconnect.
 * Field is a light handle made of a dataset pointer and a column index.
 */
#include "data/dataset.h"

#include "data/connection.h"
#include "data/fberror.h"
#include "data/statement.h"
#include "data/transaction.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace ks {

using fb::Column;
using fb::Statement;

// ---- Field ---------------------------------------------------------------------------------

QString Field::name() const
{
    // Only the column is fixed; each call reads whatever row is current at that moment.
    return m_ds->columns()[size_t(m_col)].name;
}
QVariant Field::value() const
{
    return m_ds->value(m_col);
}
bool Field::isNull() const
{
    // Null means an invalid QVariant; an empty string is not null.
    return !value().isValid();
}
QString Field::asString() const
{
    const QVariant v = value();
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QDate:
        // Dates read as day.month.year. Doubles use a Turkish locale with a comma decimal and no
        // grouping, up to 15 significant digits, so 1234.5 gives "1234,5".
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::Double: {
        QLocale tr(QLocale::Turkish, QLocale::Turkey);
        tr.setNumberOptions(QLocale::OmitGroupSeparator);
        return tr.toString(v.toDouble(), 'g', 15);
    }
    default:
        return v.toString();
    }
}
int Field::asInteger() const
{
    // Narrows the 64-bit result to int.
    return int(asLargeInt());
}
qint64 Field::asLargeInt() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::Double)
        return qint64(std::llround(v.toDouble()));
    return v.toLongLong();
}
double Field::asFloat() const
{
    return value().toDouble();
}
qint64 Field::asCents() const
{
    // Reads at the current row. A missing value returns 0, so null and zero cannot be told apart
    // here.
    if (const auto c = m_ds->centsAt(m_ds->recNo(), m_col))
        return *c;
    return 0;
}
QDate Field::asDate() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}
QByteArray Field::asBytes() const
{
    const QVariant v = value();
    // A non-byte value is converted through its string form in UTF-8.
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
}
void Field::setValue(const QVariant &v) const
{
    m_ds->setValue(m_col, v);
}
void Field::clear() const
{
    m_ds->setValue(m_col, QVariant());
}

// ---- Dataset -------------------------------------------------------------------------------

Dataset::Dataset(const QString &name, fb::Transaction *transaction, QObject *parent)
    : QObject(parent), m_transaction(transaction)
{
    setObjectName(name);
    // Prepared statements belong to the attachment and go with it.
    if (fb::Connection *c = transaction ? transaction->connection() : nullptr)
        connect(c, &fb::Connection::aboutToDisconnect, this, &Dataset::dropStatements);
}

Dataset::~Dataset() = default;

namespace {
// The same text keeps the prepared statement. New text drops it, so the next prepared call builds
// the statement again.
void setSql(QString &text, std::unique_ptr<Statement> &stmt, const QString &sql)
{
    if (text == sql)
        return;
    text = sql;
    stmt.reset();
}
} // namespace

void Dataset::setSelectSql(const QString &sql)
{
    setSql(m_selectSql, m_selectStmt, sql);
}
void Dataset::setInsertSql(const QString &sql)
{
    setSql(m_insertSql, m_insertStmt, sql);
}
void Dataset::setUpdateSql(const QString &sql)
{
    setSql(m_updateSql, m_updateStmt, sql);
}
void Dataset::setDeleteSql(const QString &sql)
{
    setSql(m_deleteSql, m_deleteStmt, sql);
}
void Dataset::setRefreshSql(const QString &sql)
{
    setSql(m_refreshSql, m_refreshStmt, sql);
}

void Dataset::setGenerator(const QString &generator, const QString &keyField)
{
    // startNewRow splices the name into SQL text, so only names that start with a letter and
    // continue with letters, digits, _ or $ are accepted; an empty name throws as well. It throws
    // before any state changes.
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (!ident.match(generator).hasMatch())
        throw fb::Error(QStringLiteral("Geçersiz üreteç adı: %1").arg(generator));
    if (generator != m_generator)
        m_generatorStmt.reset();
    m_generator = generator;
    m_keyField = keyField.toUpper();
}

// Creates the Statement on the dataset's transaction on first use of a slot; later calls reuse it.
Statement &Dataset::prepared(std::unique_ptr<Statement> &slot, const QString &sql)
{
    if (!slot)
        slot = std::make_unique<Statement>(m_transaction, sql);
    return *slot;
}

void Dataset::dropStatements()
{
    for (auto *slot : {&m_selectStmt, &m_insertStmt, &m_updateStmt, &m_deleteStmt, &m_refreshStmt,
                       &m_generatorStmt})
        slot->reset();
}

void Dataset::setMaster(Dataset *master)
{
    // Removes every connection from the old master to this dataset. A null master leaves the
    // dataset unlinked.
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    if (!master)
        return;
    connect(master, &Dataset::scrolled, this, &Dataset::requeryFromMaster);
    connect(master, &Dataset::closed, this, &Dataset::requeryFromMaster);
}

void Dataset::setParameter(const QString &name, const QVariant &value)
{
    // Names are stored in upper case, so :id and :ID share one entry.
    m_params.insert(name.toUpper(), value);
}

void Dataset::setState(State s)
{
    // An unchanged state sends no signal.
    if (m_state == s)
        return;
    m_state = s;
    Q_EMIT stateChanged();
}

// Parameters of the select take the master's ID for :id; the modify statements take the
// row's own fields, and OLD_ the values as read.
QVariant Dataset::resolveParam(const QString &name, bool fromRow, bool masterFirst) const
{
    // The refresh keeps the master condition: there :id is the master's, not the row's own.
    const bool masterId = m_master && name == QLatin1String("ID") && !m_params.contains(name);
    // Precedence: with masterFirst (select and refresh), :ID comes from the master even when the
    // row has an ID column. Otherwise row fields come first, then explicit parameters, then the
    // master's ID. An unresolved name is null for modifying statements and throws for the select.
    // For example, a detail row with ID 7 under master ID 3 binds 3 on refresh and 7 on update. An
    // inactive or empty master gives null.
    if (masterFirst && masterId)
        return m_master->isActive() && !m_master->isEmpty() ? m_master->value(QStringLiteral("ID"))
                                                            : QVariant();
    if (fromRow && m_cur >= 0) {
        // OLD_X always reads the stored value as loaded; a plain X reads the edit buffer while
        // editing.
        if (name.startsWith(QLatin1String("OLD_"))) {
            const int col = fieldIndex(name.mid(4));
            if (col >= 0)
                return storedValue(storedIndex(m_cur), col);
        } else {
            const int col = fieldIndex(name);
            if (col >= 0)
                return isEditing() ? m_buffer.value(col) : storedValue(storedIndex(m_cur), col);
        }
    }
    if (m_params.contains(name))
        return m_params.value(name);
    if (m_master && name == QLatin1String("ID"))
        return m_master->isActive() && !m_master->isEmpty() ? m_master->value(QStringLiteral("ID"))
                                                            : QVariant();
    if (fromRow)
        return {};
    throw fb::Error(
        QStringLiteral("%1: \"%2\" parametresinin değeri verilmedi.").arg(objectName(), name));
}

void Dataset::bindAll(Statement &st, bool fromRow, bool masterFirst) const
{
    for (const QString &name : st.parameterNames())
        st.setParameter(name, resolveParam(name, fromRow, masterFirst));
}

// Each row is encoded with the reused writer and takes the next serial. load never resets the
// counter, so serials stay unique across reloads.
void Dataset::fetchInto(std::vector<Row> &rows, Statement &st)
{
    fb::rowcodec::Writer w;
    // A cursor a failed fetch leaves open goes with the statement's next open.
    st.open();
    while (st.fetch()) {
        w.clear();
        st.encodeRow(w);
        rows.push_back(Row{w.take(), m_nextSerial++});
    }
    st.close();
}

void Dataset::open()
{
    if (!isActive())
        load();
}

// All statement work goes into locals first. If the select or a fetch throws, the old rows,
// columns and state stay as they were, and aboutToReset fires only after success. Then the
// name-to-column index is rebuilt and the cursor goes to the first visible row.
void Dataset::load()
{
    if (m_selectSql.isEmpty())
        throw fb::Error(QStringLiteral("%1: sorgu cümlesi yok.").arg(objectName()));
    std::vector<Row> rows;
    std::vector<Column> cols;
    {
        Statement &st = prepared(m_selectStmt, m_selectSql);
        // The master link: a select with :id and a master takes the master's current ID.
        for (const QString &name : st.parameterNames())
            st.setParameter(name, resolveParam(name, false, true));
        fetchInto(rows, st);
        cols = st.columns();
    }
    Q_EMIT aboutToReset();
    m_columns = std::move(cols);
    m_columnIndex.clear();
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_columnIndex.insert(m_columns[i].name, int(i));
    m_rows = std::move(rows);
    m_state = State::Browse;
    m_modified = false;
    rebuildVisible();
    m_cur = m_visible.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_visible.empty();
    Q_EMIT stateChanged();
    Q_EMIT rowsReset();
    Q_EMIT opened();
    Q_EMIT scrolled();
}

void Dataset::close()
{
    // Drops the select statement even when the dataset is inactive, so the next open prepares it
    // again. Detail datasets react to closed by requerying.
    m_selectStmt.reset();
    if (!isActive())
        return;
    Q_EMIT aboutToReset();
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_visible.clear();
    m_buffer.clear();
    m_cur = -1;
    m_bof = m_eof = true;
    m_modified = false;
    m_state = State::Inactive;
    Q_EMIT stateChanged();
    Q_EMIT rowsReset();
    Q_EMIT closed();
}

void Dataset::requeryFromMaster()
{
    // Skipped while this dataset is refreshing its master, so that refresh does not reload this
    // dataset. Unsaved edits are cancelled, not posted.
    if (!isActive() || m_refreshingMaster)
        return;
    if (isEditing())
        cancel();
    load();
}

void Dataset::rebuildVisible()
{
    // Visible rows keep stored order; with no filter, every stored row is visible.
    m_visible.clear();
    m_visible.reserve(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (!m_filter || m_filter(*this, int(i)))
            m_visible.push_back(int(i));
}

void Dataset::setFilter(RowFilter filter)
{
    // A pending edit is posted before the rows are reset. Afterwards the cursor tries to return to
    // the same row by its serial; if the filter hides that row, it stays on the first visible row
    // and scrolled is emitted.
    if (isEditing())
        post();
    const Bookmark keep = bookmark();
    Q_EMIT aboutToReset();
    m_filter = std::move(filter);
    rebuildVisible();
    m_cur = m_visible.empty() ? -1 : 0;
    Q_EMIT rowsReset();
    if (!gotoBookmark(keep))
        setCurrent(m_cur);
}

// ---- navigation ----------------------------------------------------------------------------

void Dataset::setCurrent(int visibleRow, bool notify)
{
    // Moving off an edited row posts it. If post throws, the cursor does not move.
    if (isEditing() && visibleRow != m_cur)
        post();
    m_cur = visibleRow;
    if (notify)
        Q_EMIT scrolled();
}

void Dataset::first()
{
    // bof and eof are set even when nothing moves; eof is true only when no rows are visible.
    m_bof = true;
    m_eof = m_visible.empty();
    if (!m_visible.empty() && m_cur != 0)
        setCurrent(0);
}

void Dataset::next()
{
    // On the last row the cursor stays put and eof becomes true, so a loop that runs until eof
    // ends after the last row.
    m_bof = false;
    if (m_cur + 1 < recordCount()) {
        setCurrent(m_cur + 1);
        m_eof = false;
    } else {
        m_eof = true;
    }
}

void Dataset::prior()
{
    m_eof = false;
    if (m_cur > 0) {
        setCurrent(m_cur - 1);
        m_bof = false;
    } else {
        m_bof = true;
    }
}

void Dataset::last()
{
    m_eof = true;
    m_bof = m_visible.empty();
    if (!m_visible.empty() && m_cur != recordCount() - 1)
        setCurrent(recordCount() - 1);
}

bool Dataset::moveTo(int visibleRow)
{
    // Out of range returns false and leaves bof and eof untouched.
    if (visibleRow < 0 || visibleRow >= recordCount())
        return false;
    m_bof = m_eof = false;
    if (visibleRow != m_cur)
        setCurrent(visibleRow);
    return true;
}

namespace {
bool sameValue(const QVariant &a, const QVariant &b)
{
    // Null equals only null. Int, LongLong and Double compare as doubles, so 5 equals 5.0. A date
    // on either side compares as dates; anything else compares as strings.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    const bool an = a.typeId() == QMetaType::Int || a.typeId() == QMetaType::LongLong ||
                    a.typeId() == QMetaType::Double;
    const bool bn = b.typeId() == QMetaType::Int || b.typeId() == QMetaType::LongLong ||
                    b.typeId() == QMetaType::Double;
    if (an && bn)
        return a.toDouble() == b.toDouble();
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate)
        return a.toDate() == b.toDate();
    return a.toString() == b.toString();
}
} // namespace

bool Dataset::locate(const QString &field, const QVariant &value)
{
    const int col = fieldIndex(field);
    if (col < 0)
        throw fb::Error(QStringLiteral("%1: \"%2\" alanı yok.").arg(objectName(), field));
    // Linear scan in visible order. Blob contents are read for the comparison but not cached. The
    // first match becomes current.
    for (int v = 0; v < recordCount(); ++v) {
        QVariant x = storedValue(storedIndex(v), col);
        if (x.userType() == qMetaTypeId<fb::BlobRef>())
            x = readBlobValue(x, col);
        if (sameValue(x, value)) {
            moveTo(v);
            return true;
        }
    }
    return false;
}

// ---- values --------------------------------------------------------------------------------

int Dataset::fieldIndex(const QString &name) const
{
    // Looks up the upper-cased name against the index load builds from the statement's column
    // names.
    return m_columnIndex.value(name.toUpper(), -1);
}

Field Dataset::fieldByName(const QString &name)
{
    const int col = fieldIndex(name);
    if (col < 0)
        throw fb::Error(QStringLiteral("%1: \"%2\" alanı yok.").arg(objectName(), name));
    return Field(this, col);
}

QVariant Dataset::storedValue(int storedRow, int column) const
{
    return fb::rowcodec::decode(m_rows[size_t(storedRow)].data, column);
}

QVariant Dataset::readBlobValue(const QVariant &v, int column) const
{
    const Column &c = m_columns[size_t(column)];
    const auto ref = v.value<fb::BlobRef>();
    if (c.kind == Column::Kind::TextBlob)
        return Statement::readTextBlob(m_transaction, ref);
    return Statement::readBinaryBlob(m_transaction, ref);
}

QVariant Dataset::valueAt(int visibleRow, int column) const
{
    // Out-of-range row or column gives null, and the edited current row reads from the buffer. A
    // blob is read once and its contents re-encoded into the stored row, so later reads skip the
    // fetch.
    if (visibleRow < 0 || visibleRow >= recordCount() || column < 0 ||
        column >= int(m_columns.size()))
        return {};
    if (visibleRow == m_cur && isEditing())
        return bufferValue(column);
    Row &row = m_rows[size_t(storedIndex(visibleRow))];
    QVariant v = fb::rowcodec::decode(row.data, column);
    if (v.userType() == qMetaTypeId<fb::BlobRef>()) {
        // Read once, then keep the contents in the row.
        v = readBlobValue(v, column);
        row.data = fb::rowcodec::replaced(row.data, column,
                                          fb::rowcodec::encodeOne(v, m_columns[size_t(column)]));
    }
    return v;
}

std::optional<qint64> Dataset::centsAt(int visibleRow, int column) const
{
    if (visibleRow < 0 || visibleRow >= recordCount())
        return std::nullopt;
    if (!(visibleRow == m_cur && isEditing())) {
        int64_t v;
        int scale;
        // A scaled integer is rescaled to two decimals, rounding halves away from zero. For
        // example, 12345 at scale 3 (12.345) gives (12345+5)/10 = 1235, which is 12.35; 7 at scale
        // 0 gives 700. The edited row and other column kinds fall back to the value times 100,
        // rounded.
        if (fb::rowcodec::scaledAt(m_rows[size_t(storedIndex(visibleRow))].data, column, &v,
                                   &scale)) {
            while (scale > 2) {
                v = (v + (v >= 0 ? 5 : -5)) / 10;
                --scale;
            }
            while (scale < 2) {
                v *= 10;
                ++scale;
            }
            return v;
        }
    }
    const QVariant x = valueAt(visibleRow, column);
    if (!x.isValid())
        return std::nullopt;
    return qint64(std::llround(x.toDouble() * 100.0));
}

QVariant Dataset::value(int column) const
{
    return valueAt(m_cur, column);
}

QVariant Dataset::value(const QString &field) const
{
    const int col = fieldIndex(field);
    if (col < 0)
        throw fb::Error(QStringLiteral("%1: \"%2\" alanı yok.").arg(objectName(), field));
    return value(col);
}

QVariant Dataset::bufferValue(int column) const
{
    QVariant &v = m_buffer[column];
    // A blob reference in the buffer is replaced by its contents on first read.
    if (v.userType() == qMetaTypeId<fb::BlobRef>())
        v = readBlobValue(v, column);
    return v;
}

void Dataset::setValue(const QString &field, const QVariant &v)
{
    const int col = fieldIndex(field);
    if (col < 0)
        throw fb::Error(QStringLiteral("%1: \"%2\" alanı yok.").arg(objectName(), field));
    setValue(col, v);
}

void Dataset::setValue(int column, const QVariant &v)
{
    // Throws unless the dataset is editing. encodeOne throws for a value the column cannot hold,
    // before the buffer changes.
    if (!isEditing())
        throw fb::Error(QStringLiteral("%1: kayıt düzenleme durumunda değil.").arg(objectName()));
    // Check the value fits the column now, not at post time.
    fb::rowcodec::encodeOne(v, m_columns[size_t(column)]);
    m_buffer[column] = v;
    m_modified = true;
    Q_EMIT rowChanged(m_cur);
}

QVector<QVariant> Dataset::decodeRow(const QByteArray &data) const
{
    // Blob columns stay as references here; bufferValue reads them when asked.
    QVector<QVariant> out(qsizetype(m_columns.size()));
    for (size_t i = 0; i < m_columns.size(); ++i)
        out[qsizetype(i)] = fb::rowcodec::decode(data, int(i));
    return out;
}

// ---- editing -------------------------------------------------------------------------------

void Dataset::startNewRow(int visiblePos)
{
    if (!isActive())
        throw fb::Error(QStringLiteral("%1: veri kümesi açık değil.").arg(objectName()));
    // Posts any pending edit first.
    if (isEditing())
        post();
    QVariant key;
    // Each call takes the next generator value, even if the new row is later cancelled. That value
    // goes into the key field column as a 64-bit integer.
    if (!m_generator.isEmpty()) {
        Statement &st =
            prepared(m_generatorStmt,
                     QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(m_generator));
        st.open();
        if (st.fetch())
            key = st.value(0);
        st.close();
    }
    m_buffer = QVector<QVariant>(qsizetype(m_columns.size()));
    const int keyCol = fieldIndex(m_keyField);
    if (keyCol >= 0 && key.isValid())
        m_buffer[keyCol] = key.toLongLong();
    // The new row stands in storage (blank) so lists show it; the buffer holds its values.
    const int storedPos = visiblePos < recordCount() ? storedIndex(visiblePos) : int(m_rows.size());
    m_rows.insert(m_rows.begin() + storedPos,
                  Row{fb::rowcodec::encodeAll(QVector<QVariant>(), m_columns), m_nextSerial++});
    for (int &s : m_visible)
        if (s >= storedPos)
            ++s;
    m_visible.insert(m_visible.begin() + visiblePos, storedPos);
    m_cur = visiblePos;
    m_bof = m_eof = false;
    m_modified = false;
    setState(State::Insert);
    Q_EMIT rowInserted(visiblePos);
    Q_EMIT scrolled();
}

void Dataset::insert()
{
    // An empty dataset inserts at position 0; otherwise the new row goes before the current one.
    startNewRow(m_cur < 0 ? 0 : m_cur);
}

void Dataset::append()
{
    if (isEditing())
        post();
    startNewRow(recordCount());
}

void Dataset::edit()
{
    if (isEditing())
        return;
    if (!isActive())
        throw fb::Error(QStringLiteral("%1: veri kümesi açık değil.").arg(objectName()));
    // Editing an empty dataset turns into an append.
    if (isEmpty()) {
        append();
        return;
    }
    m_buffer = decodeRow(m_rows[size_t(storedIndex(m_cur))].data);
    m_modified = false;
    setState(State::Edit);
}

void Dataset::post()
{
    if (!isEditing())
        return;
    const bool inserting = m_state == State::Insert;
    const QString &sql = inserting ? m_insertSql : m_updateSql;
    if (sql.isEmpty())
        throw fb::Error(QStringLiteral("%1: bu veri kümesi değiştirilemez.").arg(objectName()));
    {
        Statement &st = prepared(inserting ? m_insertStmt : m_updateStmt, sql);
        // Binding from the row means :FIELD comes from the buffer and :OLD_FIELD from the stored
        // row. The stored row is re-encoded only after execute succeeds, so a failed post stays in
        // edit or insert mode with the buffer intact.
        bindAll(st, true);
        st.execute();
    }
    Row &row = m_rows[size_t(storedIndex(m_cur))];
    row.data = fb::rowcodec::encodeAll(m_buffer, m_columns);
    m_buffer.clear();
    m_modified = false;
    setState(State::Browse);
    Q_EMIT rowChanged(m_cur);
    Q_EMIT afterPost();
}

void Dataset::removeVisible(int visibleRow)
{
    // Reverses startNewRow's bookkeeping. The cursor clamps to the last row, or to -1 when nothing
    // is left.
    const int storedPos = storedIndex(visibleRow);
    m_rows.erase(m_rows.begin() + storedPos);
    m_visible.erase(m_visible.begin() + visibleRow);
    for (int &s : m_visible)
        if (s > storedPos)
            --s;
    if (m_cur >= recordCount())
        m_cur = recordCount() - 1;
    m_eof = m_visible.empty();
    Q_EMIT rowRemoved(visibleRow);
    Q_EMIT scrolled();
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    const bool wasInsert = m_state == State::Insert;
    m_buffer.clear();
    m_modified = false;
    setState(State::Browse);
    // A cancelled insert removes its blank placeholder row; a cancelled edit only redraws.
    if (wasInsert)
        removeVisible(m_cur);
    else
        Q_EMIT rowChanged(m_cur);
}

void Dataset::remove()
{
    // A new row not yet posted is just discarded; no delete statement runs.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // Unsaved edits are dropped, so the delete binds the stored values.
    if (m_state == State::Edit)
        cancel();
    if (!isActive() || m_cur < 0)
        return;
    if (m_deleteSql.isEmpty())
        throw fb::Error(
            QStringLiteral("%1: bu veri kümesinden kayıt silinemez.").arg(objectName()));
    {
        Statement &st = prepared(m_deleteStmt, m_deleteSql);
        bindAll(st, true);
        st.execute();
    }
    removeVisible(m_cur);
    Q_EMIT afterDelete();
}

void Dataset::refresh()
{
    // Modified edits are posted and unmodified ones abandoned before the row is re-read.
    if (isEditing()) {
        if (m_modified)
            post();
        else
            cancel();
    }
    if (!isActive() || m_cur < 0 || m_refreshSql.isEmpty())
        return;
    std::vector<Row> rows;
    {
        Statement &st = prepared(m_refreshStmt, m_refreshSql);
        // Bound master-first, so :ID is the master's while the other fields come from the row.
        bindAll(st, true, true);
        fetchInto(rows, st);
    }
    if (rows.empty()) {
        removeVisible(m_cur); // gone from the database
    } else {
        m_rows[size_t(storedIndex(m_cur))].data = rows.front().data;
        Q_EMIT rowChanged(m_cur);
    }
    // The flag stays set during the master's refresh and is cleared even if that refresh throws.
    if (m_forceMasterRefresh && m_master && m_master->isActive()) {
        // The master's row is re-read; its details are not re-run for that.
        m_refreshingMaster = true;
        try {
            m_master->refresh();
        } catch (...) {
            m_refreshingMaster = false;
            throw;
        }
        m_refreshingMaster = false;
    }
}

void Dataset::fullRefresh()
{
    if (isEditing())
        post();
    // Remembers the current row's key value, reloads, then locates it again. If it is no longer
    // there, the cursor stays on the first row that load chose.
    QVariant key;
    const int keyCol = fieldIndex(m_keyField);
    if (isActive() && m_cur >= 0 && keyCol >= 0)
        key = value(keyCol);
    load();
    if (key.isValid())
        locate(m_keyField, key);
}

Dataset::Bookmark Dataset::bookmark() const
{
    // A bookmark is the row's serial, which survives inserts, removals and filter changes; 0 means
    // no current row.
    return m_cur >= 0 ? m_rows[size_t(storedIndex(m_cur))].serial : 0;
}

bool Dataset::gotoBookmark(Bookmark b)
{
    if (!b)
        return false;
    for (int v = 0; v < recordCount(); ++v)
        if (m_rows[size_t(storedIndex(v))].serial == b)
            return moveTo(v) || v == m_cur;
    return false;
}

} // namespace ks
