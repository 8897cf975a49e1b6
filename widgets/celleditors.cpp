#include "widgets/celleditors.h"

#include "platform/formats.h"
#include "platform/services.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

bool allDigits(QStringView s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Appends one decimal digit to a magnitude; false when it would leave qint64.
bool pushDigit(qint64 &value, QChar digit)
{
    const int d = digit.unicode() - u'0';
    if (value > (std::numeric_limits<qint64>::max() - d) / 10)
        return false;
    value = value * 10 + d;
    return true;
}

void warn(QWidget *editor, const QString &message)
{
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

CellDate parseCellDate(const QString &text)
{
    static const QRegularExpression dotted(u"^([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4})$"_s);
    static const QRegularExpression packed(u"^([0-9]{2})([0-9]{2})([0-9]{4})$"_s);
    const QString t = text.trimmed();
    QRegularExpressionMatch m = dotted.match(t);
    if (!m.hasMatch())
        m = packed.match(t);
    if (m.hasMatch()) {
        const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        if (d.isValid())
            return {d, {}};
    }
    return {QDate(), invalidDateMessage(text)};
}

CellAmount parseCellAmount(const QString &text)
{
    const CellAmount refused{0, invalidAmountMessage(text)};
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t.remove(0, 1);
    }
    if (t.count(u',') > 1)
        return refused;
    const qsizetype comma = t.indexOf(u',');
    const QString whole = comma < 0 ? t : t.left(comma);
    const QString fraction = comma < 0 ? QString() : t.mid(comma + 1);
    if ((whole.isEmpty() && fraction.isEmpty()) || !allDigits(fraction))
        return refused;
    const QStringList groups = whole.split(u'.');
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QString &g = groups.at(i);
        const bool sized =
            groups.size() == 1 || (i == 0 ? g.size() >= 1 && g.size() <= 3 : g.size() == 3);
        if (!sized || !allDigits(g))
            return refused;
    }
    // Whole kuruş from the digits themselves: no binary fraction ever rounds the wrong way.
    qint64 cents = 0;
    const QString digits = groups.join(QString()) + QString(fraction + u"00"_s).left(2);
    for (QChar c : digits)
        if (!pushDigit(cents, c))
            return refused;
    if (fraction.size() > 2 && fraction.at(2) >= u'5') {
        if (cents == std::numeric_limits<qint64>::max())
            return refused;
        ++cents;
    }
    return {negative ? -cents : cents, {}};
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
    line->setInputMask(u"00.00.0000;_"_s);
    return line;
}

QLineEdit *CellDelegate::createAmountEditor(QWidget *parent)
{
    auto *line = new QLineEdit(parent);
    line->setFrame(false);
    line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return line;
}

void CellDelegate::setDateEditorData(QLineEdit *editor, const QVariant &value)
{
    editor->setText(value.isValid() && !value.isNull() ? formatDate(value.toDate()) : QString());
    editor->selectAll();
}

void CellDelegate::setAmountEditorData(QLineEdit *editor, const QVariant &value)
{
    editor->setText(value.isValid() && !value.isNull() ? formatKurusPlain(toKurus(value.toDouble()))
                                                       : QString());
    editor->selectAll();
}

bool CellDelegate::commitDate(QLineEdit *editor, QAbstractItemModel *model,
                              const QModelIndex &index)
{
    const QString text = editor->text().trimmed();
    if (isBlankDateText(text)) {
        model->setData(index, QVariant());
        return true;
    }
    const CellDate d = parseCellDate(text);
    if (!d.ok()) {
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
    if (text.isEmpty()) {
        model->setData(index, QVariant());
        return true;
    }
    const CellAmount a = parseCellAmount(text);
    if (!a.ok()) {
        warn(editor, a.message);
        return false;
    }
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
    if (kind == CellKind::Date)
        setDateEditorData(line, index.data(Qt::EditRole));
    else if (kind == CellKind::Amount)
        setAmountEditorData(line, index.data(Qt::EditRole));
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void CellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    const CellKind kind = line ? cellKind(index) : CellKind::Other;
    if (kind == CellKind::Date)
        commitDate(line, model, index);
    else if (kind == CellKind::Amount)
        commitAmount(line, model, index);
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace ks
