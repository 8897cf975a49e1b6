/*
 * GridModel adds per-column presentation on top of DatasetModel. Its GridColumn list decides, by
 * kind, how each cell is displayed, aligned, decorated and checked, and whether it may be edited.
 * Writes pass through sameCell and then a guarded DatasetModel::setData that cancels a refused
 * edit. GridProxy sorts on the raw edit-role values and filters with a list of FilterTerm
 * conditions. It filters either itself, through filterAcceptsRow, or by installing a row filter on
 * the Dataset. Both paths evaluate terms through bindTerms and termHolds; Match terms compare
 * against columnText, the same text the grid shows, with filterMatches supplying the % and _
 * wildcards.
 */
#include "widgets/gridmodel.h"

#include "data/dataset.h"
#include "platform/errorhandler.h"
#include "platform/formats.h"
#include "widgets/gridicons.h"

#include <QCollator>
#include <QDate>
#include <QFont>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// Treats invalid, null and empty-string values as one blank, so writing "" over a null cell counts
// as no change. Dates compare as dates, and doubles through toKurus, whenever either side has that
// type; two doubles that toKurus maps to the same value count as equal. Everything else compares
// as text.
bool sameCell(const QVariant &a, const QVariant &b)
{
    const bool an =
        !a.isValid() || a.isNull() || (a.typeId() == QMetaType::QString && a.toString().isEmpty());
    const bool bn =
        !b.isValid() || b.isNull() || (b.typeId() == QMetaType::QString && b.toString().isEmpty());
    if (an || bn)
        return an == bn;
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate)
        return a.toDate() == b.toDate();
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
        return toKurus(a.toDouble()) == toKurus(b.toDouble());
    return a.toString() == b.toString();
}

// Strips a trailing \r as well, so "a\r\nb" gives "a".
QString firstLine(const QString &text)
{
    const qsizetype nl = text.indexOf(u'\n');
    QString line = nl < 0 ? text : text.left(nl);
    if (line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

} // namespace

GridModel::GridModel(const QString &name, Dataset *dataset, QObject *parent)
    : DatasetModel(name, dataset, parent)
{
    setAutoPost(true);
}

// The full definitions stay here, and the base model gets only each field and caption, so column
// indexes match in both.
void GridModel::setGridColumns(const QList<GridColumn> &columns)
{
    m_columns = columns;
    QList<ModelColumn> plain;
    for (const GridColumn &c : columns)
        plain.append(ModelColumn{c.field, c.caption});
    setColumns(plain);
}

// Returns the first column whose name matches, or -1 if none does.
int GridModel::columnNamed(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name == name)
            return i;
    return -1;
}

// Returns nullopt when the column is out of range, has no field, or names a field the dataset does
// not have.
std::optional<qint64> GridModel::centsAt(int row, int column) const
{
    if (column < 0 || column >= m_columns.size() || m_columns[column].field.isEmpty())
        return std::nullopt;
    const int f = dataset()->fieldIndex(m_columns[column].field);
    if (f < 0)
        return std::nullopt;
    return dataset()->centsAt(row, f);
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return DatasetModel::data(index, role);
    const GridColumn &c = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        // Check and icon columns show no text; their content comes from the check state and
        // decoration roles.
        switch (c.kind) {
        case ColumnKind::CheckFlag:
        case ColumnKind::PaidIcon:
        case ColumnKind::RowIcon:
            return {};
        case ColumnKind::Date: {
            const QVariant v = DatasetModel::data(index, Qt::EditRole);
            return v.isValid() ? QVariant(formatDate(v.toDate())) : QVariant();
        }
        case ColumnKind::Amount: {
            const auto cents = centsAt(index.row(), index.column());
            // Amounts are formatted from the dataset's cents, not from the edit-role value.
            return cents ? QVariant(formatKurus(*cents)) : QVariant();
        }
        case ColumnKind::Memo:
            return firstLine(DatasetModel::data(index, Qt::EditRole).toString());
        case ColumnKind::ValueList: {
            const QVariant v = DatasetModel::data(index, Qt::EditRole);
            // Stored values and list values are compared as strings, so 1 and "1" match. A value
            // missing from the list shows as stored.
            for (const auto &[value, text] : c.values)
                if (v.isValid() && v.toString() == value.toString())
                    return text;
            return DatasetModel::data(index, role);
        }
        case ColumnKind::Text:
            return DatasetModel::data(index, role);
        }
        return {};
    case Qt::EditRole:
        if (c.kind == ColumnKind::RowIcon)
            return {};
        return DatasetModel::data(index, role);
    case Qt::CheckStateRole:
        if (c.kind != ColumnKind::CheckFlag)
            return {};
        // The flag is stored as text, and only exactly "True" counts as checked.
        return DatasetModel::data(index, Qt::EditRole).toString() == u"True"_s ? Qt::Checked
                                                                               : Qt::Unchecked;
    case Qt::DecorationRole:
        if (c.kind == ColumnKind::PaidIcon)
            return DatasetModel::data(index, Qt::EditRole).toInt() == 1 ? icons::paid()
                                                                        : icons::unpaid();
        if (c.kind == ColumnKind::RowIcon)
            return c.icon;
        return {};
    case Qt::ToolTipRole:
        // The tooltip holds the full memo text with all its lines, while the cell shows only the
        // first line.
        if (c.kind == ColumnKind::Memo)
            return DatasetModel::data(index, Qt::EditRole);
        return {};
    case Qt::TextAlignmentRole:
        if (c.kind == ColumnKind::Amount)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (c.kind == ColumnKind::Date || c.kind == ColumnKind::Text ||
            c.kind == ColumnKind::Memo || c.kind == ColumnKind::ValueList)
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        return QVariant(Qt::AlignCenter);
    case Qt::FontRole:
        if (c.bold) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::ForegroundRole:
        return c.textColor.isValid() ? QVariant(c.textColor) : QVariant();
    default:
        return DatasetModel::data(index, role);
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = DatasetModel::flags(index);
    if (!index.isValid() || index.column() >= m_columns.size())
        return f;
    const GridColumn &c = m_columns[index.column()];
    switch (c.kind) {
    case ColumnKind::PaidIcon:
    case ColumnKind::RowIcon:
        // Shown, never focused or edited.
        return Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    case ColumnKind::CheckFlag:
        // Check flags change through the check box, never an editor, so only the checkable flag is
        // kept, and only where the base model allows editing.
        f &= ~Qt::ItemIsEditable;
        if (!c.readOnly && (DatasetModel::flags(index) & Qt::ItemIsEditable))
            f |= Qt::ItemIsUserCheckable;
        return f;
    default:
        if (c.readOnly || c.field.isEmpty())
            f &= ~Qt::ItemIsEditable;
        return f;
    }
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return false;
    const GridColumn &c = m_columns[index.column()];
    QVariant v = value;
    if (role == Qt::CheckStateRole && c.kind == ColumnKind::CheckFlag) {
        // The check state becomes the "True"/"False" text that data() reads back, and it is
        // written as an edit.
        v = value.toInt() == Qt::Checked ? u"True"_s : u"False"_s;
        role = Qt::EditRole;
    }
    // Rejecting here keeps read-only and icon columns from being written through any role.
    if (role != Qt::EditRole || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    // An unchanged value is not written and returns false, so no cellEdited signal follows.
    if (sameCell(DatasetModel::data(index, Qt::EditRole), v))
        return false;
    // The lambda rethrows after cancelling, so runGuarded receives the failure; cellEdited is
    // emitted only when it reports success.
    const bool ok = runGuarded(nullptr, [&] {
        try {
            DatasetModel::setData(index, v, Qt::EditRole);
        } catch (...) {
            // A refused value is dropped, so the grid shows what the database holds.
            if (dataset()->isEditing())
                dataset()->cancel();
            throw;
        }
    });
    if (ok)
        Q_EMIT cellEdited(index.row(), c.field);
    return ok;
}

// ---- filter and sort -------------------------------------------------------------------------

bool filterMatches(const QString &condition, const QString &value, bool caseSensitive)
{
    // Unless the match is case sensitive, both sides go through caseFoldKey before any comparison.
    const QString c = caseSensitive ? condition : caseFoldKey(condition);
    const QString v = caseSensitive ? value : caseFoldKey(value);
    // With no wildcard, the condition must equal the whole value.
    if (!c.contains(u'%') && !c.contains(u'_'))
        return c == v;
    QString rx;
    rx.reserve(c.size() * 2 + 4);
    // % becomes any run of characters, _ becomes exactly one, and every other character is
    // escaped. The pattern is anchored, so "ab%" matches "ab" and "abc" but not "cab", and "a_c"
    // matches "abc" but not "ac". DotMatchesEverything lets the wildcards cross line breaks.
    for (const QChar ch : c) {
        if (ch == u'%')
            rx += u".*"_s;
        else if (ch == u'_')
            rx += u'.';
        else
            rx += QRegularExpression::escape(QString(ch));
    }
    const QRegularExpression re(QRegularExpression::anchoredPattern(rx),
                                QRegularExpression::DotMatchesEverythingOption);
    return re.match(v).hasMatch();
}

namespace {

// A filter's terms with what they need to know of their columns, copied so that a dataset's
// row filter never reaches back into a grid.
struct BoundTerm
{
    FilterTerm term;
    GridColumn column;
    // The column's field name is kept alongside, so the row filter can look the field up by name
    // in whichever dataset it is given.
    QString field;
};

bool termHolds(const BoundTerm &b, const QVariant &raw, bool caseSensitive)
{
    const FilterTerm &t = b.term;
    switch (t.op) {
    case FilterTerm::Op::Match:
        // The condition is compared with the trimmed text the grid would show, so it matches what
        // the user sees rather than a stored code.
        return filterMatches(t.text, columnText(b.column, raw).trimmed(), caseSensitive);
    case FilterTerm::Op::Range: {
        if (!raw.isValid() || raw.isNull())
            return false;
        const QDate d =
            raw.typeId() == QMetaType::QDateTime ? raw.toDateTime().date() : raw.toDate();
        // The range is half open: a term from 1 March until 1 April holds for every date in March
        // but not for 1 April.
        return d.isValid() && t.from <= d && d < t.until;
    }
    case FilterTerm::Op::Equals:
        // Null never equals anything; other values compare as strings.
        return raw.isValid() && !raw.isNull() && raw.toString() == t.value.toString();
    }
    return true;
}

QList<BoundTerm> bindTerms(const QList<FilterTerm> &terms, const GridModel *model)
{
    QList<BoundTerm> out;
    // Terms for columns the model no longer has are dropped, so they neither filter rows nor fail.
    for (const FilterTerm &t : terms)
        if (t.column >= 0 && t.column < model->gridColumns().size())
            out.append(
                BoundTerm{t, model->gridColumn(t.column), model->gridColumn(t.column).field});
    return out;
}

} // namespace

// Produces the same text that data() shows for display, but from a raw value, so the export and
// Match filters can use it without a model index. Dates also accept a QDateTime value, and a value
// missing from a value list falls back to the stored text.
QString columnText(const GridColumn &column, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (column.kind) {
    case ColumnKind::Date: {
        const QDate d =
            value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
        return d.isValid() ? formatDate(d) : QString();
    }
    case ColumnKind::Amount:
        return formatKurus(toKurus(value.toDouble()));
    case ColumnKind::Memo:
        return firstLine(value.toString());
    case ColumnKind::ValueList:
        for (const auto &[v, text] : column.values)
            if (value.toString() == v.toString())
                return text;
        return value.toString();
    default:
        return value.toString();
    }
}

GridProxy::GridProxy(QObject *parent) : QSortFilterProxyModel(parent)
{
    // Sorting on the edit role compares dates, numbers and stored codes rather than their
    // formatted text.
    setSortRole(Qt::EditRole);
    setDynamicSortFilter(true);
}

GridProxy::~GridProxy()
{
    // Without this, a dataset filter installed by this proxy would outlive it.
    dropDatasetFilter();
}

void GridProxy::setCondition(int sourceColumn, const QString &text)
{
    const bool had = std::any_of(m_terms.cbegin(), m_terms.cend(),
                                 [&](const FilterTerm &t) { return t.column == sourceColumn; });
    // Clearing a column that has no condition changes nothing, so the refilter is skipped.
    if (!had && text.isEmpty())
        return;
    // Removes every term on the column, of any kind, before the new Match term is added.
    m_terms.removeIf([&](const FilterTerm &t) { return t.column == sourceColumn; });
    if (!text.isEmpty())
        m_terms.append(
            FilterTerm{.column = sourceColumn, .op = FilterTerm::Op::Match, .text = text});
    apply();
}

QString GridProxy::condition(int sourceColumn) const
{
    // Returns only Match terms, since ranges and equality terms have no text.
    for (const FilterTerm &t : m_terms)
        if (t.column == sourceColumn && t.op == FilterTerm::Op::Match)
            return t.text;
    return {};
}

void GridProxy::addRange(int sourceColumn, const QDate &from, const QDate &until)
{
    m_terms.append(FilterTerm{
        .column = sourceColumn, .op = FilterTerm::Op::Range, .from = from, .until = until});
    apply();
}

void GridProxy::addEquals(int sourceColumn, const QVariant &value)
{
    m_terms.append(
        FilterTerm{.column = sourceColumn, .op = FilterTerm::Op::Equals, .value = value});
    apply();
}

void GridProxy::clearConditions()
{
    const bool had = !m_terms.isEmpty();
    m_terms.clear();
    if (had)
        apply();
}

void GridProxy::setFiltersDataset(bool on)
{
    if (on == m_onDataset)
        return;
    // The dataset filter is dropped while m_onDataset is still true; apply then filters again in
    // the newly chosen place.
    if (!on)
        dropDatasetFilter();
    m_onDataset = on;
    apply();
}

void GridProxy::dropDatasetFilter()
{
    Dataset *ds = m_filtered;
    // Cleared first, so the proxy forgets the dataset even when the filter is left in place below.
    m_filtered = nullptr;
    // The filter holds copies of the conditions, so one left behind stays harmless; a row
    // being edited keeps it rather than being posted on the way out.
    if (!ds || !ds->isFiltered() || ds->isEditing())
        return;
    try {
        ds->clearFilter();
    } catch (...) {
        // Moving back to the kept row failed; the rows are in place and nothing is lost.
    }
}

void GridProxy::apply()
{
    auto *model = qobject_cast<GridModel *>(sourceModel());
    if (!m_onDataset || !model) {
        // When the proxy does the filtering, filterAcceptsRow is run again over every row.
        invalidateRowsFilter();
        return;
    }
    Dataset *ds = model->dataset();
    if (m_terms.isEmpty()) {
        // With no terms, the dataset gets no filter either.
        if (ds->isFiltered())
            ds->clearFilter();
        m_filtered = nullptr;
        return;
    }
    const QList<BoundTerm> terms = bindTerms(m_terms, model);
    const bool cs = m_caseSensitive;
    // The closure holds copies of the bound terms and the case flag, so later changes to m_terms
    // take effect only through another apply.
    ds->setFilter([terms, cs](const Dataset &d, int storedRow) {
        for (const BoundTerm &b : terms) {
            const int f = d.fieldIndex(b.field);
            // A field the dataset does not have makes every row fail the check.
            if (f < 0 || !termHolds(b, d.storedValue(storedRow, f), cs))
                return false;
        }
        return true;
    });
    // Remembered so that dropDatasetFilter knows which dataset to clear.
    m_filtered = ds;
}

bool GridProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QVariant a = left.data(sortRole());
    const QVariant b = right.data(sortRole());
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    // Blank values sort before any other value, and two blanks are not ordered against each other.
    if (an || bn)
        return an && !bn;
    // The left value's type picks the comparison.
    switch (a.typeId()) {
    case QMetaType::QString: {
        // The collator is built once, on the first string comparison, with the Turkish locale and
        // case ignored.
        static const QCollator collator = [] {
            QCollator c(turkishLocale());
            c.setCaseSensitivity(Qt::CaseInsensitive);
            return c;
        }();
        return collator.compare(a.toString(), b.toString()) < 0;
    }
    case QMetaType::QDate:
        return a.toDate() < b.toDate();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return a.toDouble() < b.toDouble();
    default:
        return a.toString() < b.toString();
    }
}

bool GridProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    auto *model = qobject_cast<GridModel *>(sourceModel());
    // When the dataset does the filtering, its own filter decides the rows, so every row is
    // accepted here.
    if (m_onDataset || m_terms.isEmpty() || !model)
        return true;
    const Dataset *ds = model->dataset();
    for (const BoundTerm &b : bindTerms(m_terms, model)) {
        const int f = ds->fieldIndex(b.field);
        if (f < 0 || !termHolds(b, ds->valueAt(sourceRow, f), m_caseSensitive))
            return false;
    }
    return true;
}

} // namespace ks
