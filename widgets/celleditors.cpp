/*
 * Turns typed text into dates and whole-kuruş amounts, builds the warning texts for refusals, and
 * implements CellDelegate, whose line editors take them. createEditor picks the editor by
 * cellKind, setEditorData fills it with formatted text, and setModelData hands the text to
 * commitDate or commitAmount. Those write the model, or show a warning through the window's
 * services and record the refusal in m_refused. While a commit runs, m_committing is set so
 * eventFilter ignores the focus the warning box takes; at other times, leaving a cell whose text
 * would be refused keeps its editor open.
 */
#include "widgets/celleditors.h"

#include "platform/formats.h"
#include "platform/services.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// The kind is stored on the editor itself, so the static acceptable can classify an editor without
// its model index.
const char *const kKindProperty = "ksCellKind";

void warn(QWidget *editor, const QString &message)
{
    // Messages go through the services of the editor's top-level window, with the common cell
    // caption.
    QWidget *window = editor->window();
    servicesOf(window).messages().warn(window, message, cellWarningCaption());
}

} // namespace

QString invalidDateMessage(const QString &text)
{
    return u"\"%1\" geçerli bir tarih değil. Tarihi gün.ay.yıl biçiminde giriniz (örnek: "
           u"15.01.2026)."_s.arg(text);
}

QString invalidAmountMessage(const QString &text)
{
    return u"\"%1\" geçerli bir tutar değil. Tutarı 1.234,56 biçiminde giriniz."_s.arg(text);
}

QString cellWarningCaption()
{
    return u"Uyarı"_s;
}

bool isBlankDateText(const QString &text)
{
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

QString phoneInputMask()
{
    // Qt's 0 is an optional digit and 9 a required one.
    return u"(000)999-9999;_"_s;
}

QString phoneValue(const QString &text)
{
    // A phone editor showing only brackets, dash and blanks, with no digit in it, stores an empty
    // text.
    return isBlankDateText(text) ? QString() : text;
}

CellDate parseCellDate(const QString &text)
{
    // Worked example: "5.1.2026" matches here and gives 5 January 2026; "15012026" misses here, is
    // tried against packed and gives 15 January 2026.
    static const QRegularExpression dotted(u"^([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4})$"_s);
    static const QRegularExpression packed(u"^([0-9]{2})([0-9]{2})([0-9]{4})$"_s);
    const QString t = text.trimmed();
    QRegularExpressionMatch m = dotted.match(t);
    if (!m.hasMatch())
        m = packed.match(t);
    if (m.hasMatch()) {
        // QDate takes year, month, day and is invalid for days the calendar lacks, so 31.02.2026
        // falls through to the warning.
        const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        if (d.isValid())
            return {d, {}};
    }
    return {QDate(), invalidDateMessage(text)};
}

CellAmount parseCellAmount(const QString &text)
{
    if (const std::optional<qint64> cents = parseAmountKurus(text))
        return {*cents, {}};
    return {0, invalidAmountMessage(text)};
}

// ---- CellDelegate --------------------------------------------------------------------------

CellDelegate::CellKind CellDelegate::cellKind(const QModelIndex &index) const
{
    return m_kinds.value(index.column(), CellKind::Other);
}

QLineEdit *CellDelegate::createDateEditor(QWidget *parent)
{
    auto *line = new QLineEdit(parent);
    line->setFrame(false);
    // The dots are fixed by the mask, so typing eight digits straight through yields the dotted
    // form the parser reads.
    line->setInputMask(u"00.00.0000;_"_s);
    line->setProperty(kKindProperty, int(CellKind::Date));
    return line;
}

QLineEdit *CellDelegate::createAmountEditor(QWidget *parent)
{
    auto *line = new QLineEdit(parent);
    line->setFrame(false);
    line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->setProperty(kKindProperty, int(CellKind::Amount));
    return line;
}

void CellDelegate::setDateEditorData(QLineEdit *editor, const QVariant &value)
{
    editor->setText(value.isValid() && !value.isNull() ? formatDate(value.toDate()) : QString());
    editor->selectAll();
}

void CellDelegate::setAmountEditorData(QLineEdit *editor, const QVariant &value)
{
    // The stored double is rounded to kuruş before formatting, so 10.0 opens as the plain text of
    // 1000 kuruş.
    editor->setText(value.isValid() && !value.isNull() ? formatKurusPlain(toKurus(value.toDouble()))
                                                       : QString());
    editor->selectAll();
}

bool CellDelegate::commitDate(QLineEdit *editor, QAbstractItemModel *model,
                              const QModelIndex &index)
{
    const QString text = editor->text().trimmed();
    // A date with no digit clears the cell and counts as taken.
    if (isBlankDateText(text)) {
        model->setData(index, QVariant());
        return true;
    }
    const CellDate d = parseCellDate(text);
    if (!d.ok()) {
        // On refusal the model is left untouched and the caller sees false.
        warn(editor, d.message);
        return false;
    }
    model->setData(index, d.date);
    return true;
}

bool CellDelegate::commitAmount(QLineEdit *editor, QAbstractItemModel *model,
                                const QModelIndex &index)
{
    const QString text = editor->text().trimmed();
    // Amounts have no mask, so only text that is empty after trimming clears the cell.
    if (text.isEmpty()) {
        model->setData(index, QVariant());
        return true;
    }
    const CellAmount a = parseCellAmount(text);
    if (!a.ok()) {
        warn(editor, a.message);
        return false;
    }
    // The model gets whole kuruş as a double: 123457 becomes 1234.57.
    model->setData(index, double(a.cents) / 100.0);
    return true;
}

QWidget *CellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    switch (cellKind(index)) {
    case CellKind::Date:
        return createDateEditor(parent);
    case CellKind::Amount:
        return createAmountEditor(parent);
    case CellKind::Other:
        break;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void CellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    const CellKind kind = line ? cellKind(index) : CellKind::Other;
    if (kind == CellKind::Date) {
        setDateEditorData(line, index.data(Qt::EditRole));
    } else if (kind == CellKind::Amount) {
        setAmountEditorData(line, index.data(Qt::EditRole));
    } else if (line) {
        // Text cells open with their text selected, ready to be typed over.
        line->setText(index.data(Qt::EditRole).toString());
        line->selectAll();
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

bool CellDelegate::acceptable(const QWidget *editor)
{
    const auto *line = qobject_cast<const QLineEdit *>(editor);
    if (!line)
        return true;
    const QString text = line->text().trimmed();
    // An editor without the property reads as 0, which is Other, so line edits not made by
    // createDateEditor or createAmountEditor are always accepted.
    switch (CellKind(line->property(kKindProperty).toInt())) {
    case CellKind::Date:
        return isBlankDateText(text) || parseCellDate(text).ok();
    case CellKind::Amount:
        return text.isEmpty() || parseCellAmount(text).ok();
    case CellKind::Other:
        break;
    }
    return true;
}

bool CellDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (editor && event->type() == QEvent::FocusOut) {
        // The warning box of a refused value takes the focus while the value is committed.
        if (m_committing)
            return false;
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        QWidget *modal = QApplication::activeModalWidget();
        // Window activation, popups, and a modal belonging to another window take the focus only
        // for a while, so the cell stays in edit.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
            (modal && modal != editor->window()))
            return false;
        // Text that would be refused stays in its cell until the user corrects it.
        if (!acceptable(editor))
            return false;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void CellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    const CellKind kind = line ? cellKind(index) : CellKind::Other;
    // Cleared first, so a commit that succeeds never reports an earlier refusal.
    m_refused = false;
    // Restores m_committing to its value on entry when the scope ends, on any return or exception,
    // so a nested call does not clear the outer call's flag.
    struct Committing
    {
        bool &flag;
        bool before;
        ~Committing() { flag = before; }
    } committing{m_committing, m_committing};
    m_committing = true;
    if (kind == CellKind::Date)
        m_refused = !commitDate(line, model, index);
    else if (kind == CellKind::Amount)
        m_refused = !commitAmount(line, model, index);
    else if (line)
        model->setData(index, line->text().isEmpty() && m_emptyTextIsNull ? QVariant()
                                                                          : QVariant(line->text()));
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace ks
