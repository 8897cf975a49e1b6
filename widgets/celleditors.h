#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStyledItemDelegate>

class QLineEdit;

namespace ks {

// The one rule for a date typed into a grid cell: day.month.year with one or two digits for
// day and month ("15.01.2026", "5.1.2026"), or the eight digits of the cell's mask typed
// straight through ("15012026"); blanks around it are allowed. Empty text and dates the
// calendar does not have (31.02.2026) are refused, with the warning the grids show.
struct CellDate
{
    QDate date;      // valid when accepted
    QString message; // the warning when refused
    bool ok() const { return message.isEmpty(); }
};
CellDate parseCellDate(const QString &text);

// The one rule for an amount typed into a grid cell, exact to the kuruş: comma for decimals,
// dots only as thousands separators in groups of three ("1.234,56", "1234,56", "1.234",
// "-12", ",5"; "1234.56" is refused as ambiguous). More decimals round half away from zero
// at the third one ("1,005" is 1,01 and "-1,005" is -1,01). Empty text, anything else and
// amounts beyond the kuruş range of qint64 are refused, with the warning the grids show.
struct CellAmount
{
    qint64 cents = 0; // when accepted
    QString message;  // the warning when refused
    bool ok() const { return message.isEmpty(); }
};
CellAmount parseCellAmount(const QString &text);

// The warnings (caption cellWarningCaption()) for refused text, quoting it as typed.
QString invalidDateMessage(const QString &text);
QString invalidAmountMessage(const QString &text);
QString cellWarningCaption();

// Nothing typed: a date cell's mask leaves its dots behind, so text without a digit is empty.
bool isBlankDateText(const QString &text);

// Telephone numbers: up to three digits of area code in brackets, then seven digits that must
// all be there, "_" marking the places still to fill; brackets and dash are stored with them.
QString phoneInputMask();
// The text to store from a phone editor: nothing when no digit was typed.
QString phoneValue(const QString &text);

// Date and amount cell editors for any item view. A cell left empty is cleared; refused text
// is reported through the window's message boxes and leaves the cell as it was. Dates go to
// the model as QDate, amounts as a double of whole kuruş (cents / 100). Other cells get the
// usual editors; subclasses add their own kinds and say which cells are dates or amounts.
class CellDelegate : public QStyledItemDelegate
{
public:
    enum class CellKind { Other, Date, Amount };

    using QStyledItemDelegate::QStyledItemDelegate;

    // Which columns of the model take the date or the amount editor.
    void setColumnKind(int column, CellKind kind) { m_kinds.insert(column, kind); }
    // Whether an emptied text cell stores nothing (NULL) rather than an empty text.
    void setEmptyTextIsNull(bool on) { m_emptyTextIsNull = on; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    // Whether the last value handed to the model was refused (its warning already shown); the
    // editor then stays open with the text as typed.
    bool lastCommitRefused() const { return m_refused; }
    // Whether the editor's text would be taken, without saying anything.
    static bool acceptable(const QWidget *editor);

    // The editors on their own, for delegates that pick the kind themselves.
    static QLineEdit *createDateEditor(QWidget *parent);
    static QLineEdit *createAmountEditor(QWidget *parent);
    static void setDateEditorData(QLineEdit *editor, const QVariant &value);
    static void setAmountEditorData(QLineEdit *editor, const QVariant &value);
    // False when the text was refused (and the warning shown).
    static bool commitDate(QLineEdit *editor, QAbstractItemModel *model, const QModelIndex &index);
    static bool commitAmount(QLineEdit *editor, QAbstractItemModel *model,
                             const QModelIndex &index);

protected:
    // The column's kind as set; grids with kinds of their own override it.
    virtual CellKind cellKind(const QModelIndex &index) const;
    // Leaving a cell takes its value only when it would be accepted; a warning box or another
    // window taking the focus never closes the editor under the user.
    bool eventFilter(QObject *object, QEvent *event) override;
    // Subclasses that write the model themselves report a refusal here.
    void setRefused(bool refused) const { m_refused = refused; }

private:
    QHash<int, CellKind> m_kinds;
    bool m_emptyTextIsNull = true;
    mutable bool m_refused = false;
    mutable bool m_committing = false;
};

} // namespace ks
