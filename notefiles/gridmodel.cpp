/*
 * Presents a Dataset through per-column display rules and puts a sortable, filterable proxy on
 * top. GridModel keeps GridColumn definitions alongside the plain field and caption list given to
 * DatasetModel, and uses each column's kind to choose what the display, check, icon, alignment and
 * edit roles return. Edits go through setData, which skips values equal to what is stored, cancels
 * the dataset edit when a write throws and emits cellEdited on success. GridProxy sorts on
 * edit-role values with empty values first, and keeps only rows whose displayed text matches every
 * LIKE-style condition.
 */
#include "notefiles/gridmodel.h"

#include "data/dataset.h"
#include "notefiles/gridicons.h"
#include "platform/errorhandler.h"
#include "platform/formats.h"

#include <QCollator>
#include <QDate>
#include <QFont>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// Equality that lets setData skip no-op writes: invalid, null and empty string all count as one
// empty value. A date on either side compares as dates, a double on either side compares after
// toKurus, and anything else compares by string form.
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

// Text up to the first line break without a trailing carriage return: "abc\r\ndef" gives "abc",
// and text with no newline comes back whole.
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

// m_columns and the base columns come from the same list, so a column index means the same column
// in both.
void GridModel::setGridColumns(const QList<GridColumn> &columns)
{
    m_columns = columns;
    QList<ModelColumn> plain;
    for (const GridColumn &c : columns)
        plain.append(ModelColumn{c.field, c.caption});
    setColumns(plain);
}

// The first column with that name, or -1 when none has it.
int GridModel::columnNamed(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name == name)
            return i;
    return -1;
}

// Nothing for a column outside the definitions, a column with no field or a field the dataset
// lacks; otherwise the dataset's cent value for that row and field.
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
    // Columns past the definitions fall back to the base model unchanged.
    if (!index.isValid() || index.column() >= m_columns.size())
        return DatasetModel::data(index, role);
    const GridColumn &c = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        switch (c.kind) {
        // Icon and check columns show no text; their content comes from the decoration and
        // check-state roles.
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
            return cents ? QVariant(formatKurus(*cents)) : QVariant();
        }
        case ColumnKind::Memo:
            return firstLine(DatasetModel::data(index, Qt::EditRole).toString());
        case ColumnKind::ValueList: {
            const QVariant v = DatasetModel::data(index, Qt::EditRole);
            // Matches by string form, so a stored 1 finds a pair whose value is 1 or "1"; an
            // unmatched value shows as stored.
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
        // Row icon columns have no edit value, so GridProxy, which sorts by this role, treats them
        // as empty.
        if (c.kind == ColumnKind::RowIcon)
            return {};
        return DatasetModel::data(index, role);
    case Qt::CheckStateRole:
        if (c.kind != ColumnKind::CheckFlag)
            return {};
        // Only the exact text "True" checks the box; any other stored value, including an empty
        // one, shows unchecked.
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
        f &= ~Qt::ItemIsEditable;
        // Checking is allowed only when the column is writable and the base model would let the
        // cell be edited; the text editor is switched off either way.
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
    // A check-state change is turned into the stored "True" or "False" text and then handled like
    // any other edit.
    if (role == Qt::CheckStateRole && c.kind == ColumnKind::CheckFlag) {
        v = value.toInt() == Qt::Checked ? u"True"_s : u"False"_s;
        role = Qt::EditRole;
    }
    // Flags are read through this class's flags(), so read-only, icon and field-less columns
    // refuse here.
    if (role != Qt::EditRole || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    // An unchanged value, such as an empty string over a null, writes nothing and emits no signal.
    if (sameCell(DatasetModel::data(index, Qt::EditRole), v))
        return false;
    // runGuarded gets no parent widget; its result decides both the return value and whether
    // cellEdited is emitted.
    const bool ok = runGuarded(nullptr, [&] {
        try {
            DatasetModel::setData(index, v, Qt::EditRole);
        } catch (...) {
            // A refused value is dropped, so the grid shows what the database holds.
            if (dataset()->isEditing())
                dataset()->cancel();
            // Rethrown after the cancel so runGuarded still receives the failure.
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
    // A LIKE-style match of the whole value: % stands for any run of characters and _ for exactly
    // one. So "ab%" matches "abc" and "ab", and "a_c" matches "abc" but not "abbc"; with neither
    // wildcard it is plain equality. Both sides go through caseFoldKey unless the match is
    // case-sensitive.
    const QString c = caseSensitive ? condition : caseFoldKey(condition);
    const QString v = caseSensitive ? value : caseFoldKey(value);
    if (!c.contains(u'%') && !c.contains(u'_'))
        return c == v;
    QString rx;
    rx.reserve(c.size() * 2 + 4);
    for (const QChar ch : c) {
        if (ch == u'%')
            rx += u".*"_s;
        else if (ch == u'_')
            rx += u'.';
        else
            rx += QRegularExpression::escape(QString(ch));
    }
    // Anchored to the whole value, and dots also match line breaks, so % spans multi-line text.
    const QRegularExpression re(QRegularExpression::anchoredPattern(rx),
                                QRegularExpression::DotMatchesEverythingOption);
    return re.match(v).hasMatch();
}

GridProxy::GridProxy(QObject *parent) : QSortFilterProxyModel(parent)
{
    // Sorting uses stored values, so dates order by date and numbers by value instead of by their
    // formatted text.
    setSortRole(Qt::EditRole);
    setDynamicSortFilter(true);
}

void GridProxy::setCondition(int sourceColumn, const QString &text)
{
    // An empty text removes that column's condition.
    if (text.isEmpty())
        m_conditions.remove(sourceColumn);
    else
        m_conditions.insert(sourceColumn, text);
    invalidateRowsFilter();
}

void GridProxy::clearConditions()
{
    m_conditions.clear();
    invalidateRowsFilter();
}

bool GridProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QVariant a = left.data(sortRole());
    const QVariant b = right.data(sortRole());
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    // Empty values sort before any value, and two empty ones compare equal.
    if (an || bn)
        return an && !bn;
    // The left value's type chooses the comparison.
    switch (a.typeId()) {
    case QMetaType::QString: {
        // One collator, built on first use, orders text by Turkish rules and ignores case.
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

bool GridProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    for (auto it = m_conditions.cbegin(); it != m_conditions.cend(); ++it) {
        const QModelIndex idx = sourceModel()->index(sourceRow, it.key(), sourceParent);
        // Conditions test the trimmed display text, so dates and amounts must match in their shown
        // format; every condition must hold for the row to stay.
        const QString text = idx.data(Qt::DisplayRole).toString().trimmed();
        if (!filterMatches(it.value(), text, m_caseSensitive))
            return false;
    }
    return true;
}

} // namespace ks
