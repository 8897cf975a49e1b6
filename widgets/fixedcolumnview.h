#pragma once

#include <QSortFilterProxyModel>
#include <QTableView>
#include <functional>

namespace ks {

// Sorting over a model whose edits the database may refuse: a refusal is reported instead
// of escaping the view.
class GuardedSortProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
};

// A table whose left band of columns stays in place while the rest scrolls: a second view
// over the same model lies on top of the fixed columns. Editing of those columns happens in
// the overlay, and the keyboard always stays with the main view. After an edit Tab edits the
// next cell (wrapping to the next row); Enter only moves to it. Columns left of the band are
// to be hidden; the rest scrolls by pixels.
class FixedColumnView : public QTableView
{
    Q_OBJECT
public:
    explicit FixedColumnView(QWidget *parent = nullptr);

    // The band of columns first..last (model columns) that stays in place.
    void setFixedColumns(int first, int last);
    int firstFixedColumn() const { return m_first; }
    int lastFixedColumn() const { return m_last; }
    bool isFixedColumn(int column) const { return column >= m_first && column <= m_last; }

    // Both parts show the model and share one selection.
    void setModel(QAbstractItemModel *model) override;
    // The view lying over the fixed band; it needs a delegate of its own.
    QTableView *fixedPart() const;
    // Applies settings both parts must share (selection, edit triggers, row height...).
    void configureParts(const std::function<void(QTableView *)> &configure);
    // Writes (or drops) the value of an editor open in either part and closes it.
    void finishEditing(bool commit);

    using QTableView::edit;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;

private:
    class Overlay;

    void afterEdit(QAbstractItemDelegate::EndEditHint hint);
    void updateFixedColumns();
    void keepClearOfBand(const QModelIndex &index);
    int fixedBandWidth() const;
    void placeOverlay();

    Overlay *m_fixed = nullptr;
    int m_first = 0;
    int m_last = -1; // no band until set
    QList<QMetaObject::Connection> m_modelConnections;
};

} // namespace ks
