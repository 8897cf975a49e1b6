#pragma once

#include <QHash>
#include <QString>
#include <QWidget>
#include <functional>

class QLineEdit;
class QTableView;

namespace ks {

class GridModel;
class GridProxy;

// The footer under a grid: one cell per visible column, lined up with the header.
class FooterBar : public QWidget
{
    Q_OBJECT
public:
    using TextOf = std::function<QString(int column)>;
    using RightAligned = std::function<bool(int column)>;
    FooterBar(QTableView *view, TextOf text, RightAligned right, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTableView *m_view;
    TextOf m_text;
    RightAligned m_right;
};

// The filter row over a grid: one input cell per filterable column. While no condition is
// typed and no cell has the focus, the row shows its prompt; a click opens the cell under it.
class FilterRow : public QWidget
{
    Q_OBJECT
public:
    FilterRow(QTableView *view, GridModel *model, GridProxy *proxy, QWidget *parent = nullptr);
    void setPrompt(const QString &prompt);
    QString prompt() const { return m_prompt; }
    bool showsPrompt() const;
    void rebuild(); // after the columns changed
    QLineEdit *cell(int column) const { return m_cells.value(column); }
    void setText(int column, const QString &text);
    void clearAll();
    // Shows a condition set by a command in a column's cell without making it a new one.
    void showText(int column, const QString &text);
    // Opens the row and puts the focus in the cell of a column.
    void focusCell(int column);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeCells();
    void updateCellsShown();
    QRect cellRect(int column) const;

    QTableView *m_view;
    GridModel *m_model;
    GridProxy *m_proxy;
    QString m_prompt;
    QHash<int, QLineEdit *> m_cells;
};

} // namespace ks
