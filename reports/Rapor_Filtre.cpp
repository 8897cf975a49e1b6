/*
 * Builds the daily report filter dialog: two date rows, each a masked date editor with a pop-up
 * calendar, and the Cancel and Report buttons. On the first show both rows get today's date from
 * the window's clock. An event filter on each row and its editor turns Enter and Down into checked
 * moves from the start row to the end row to the report button, and turns Up in the end row back
 * to the start row. runReport checks both rows, prints under runGuarded and closes the dialog only
 * when printing succeeds. cell makes the labels that, with the frame's grey showing through
 * 1-pixel gaps, look like a vertical grid.
 */
#include "reports/Rapor_Filtre.h"
#include "data/session.h"
#include "platform/services.h"
#include "reports/DtModulRapor.h"

#include "platform/errorhandler.h"
#include "reports/reportcommands.h"
#include "widgets/celleditors.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// Category labels are bold on a blue tint; field captions sit on light grey.
QLabel *cell(const QString &text, QWidget *parent, bool category = false)
{
    auto *l = new QLabel(text, parent);
    l->setContentsMargins(4, 0, 4, 0);
    // Without auto-fill the palette's Window colour would not be painted, and the frame's grey
    // would show through the label.
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, category ? QColor(0xD8, 0xE2, 0xF0) : QColor(0xF2, 0xF2, 0xF2));
    l->setPalette(pal);
    if (category) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

} // namespace

DateRowEdit::DateRowEdit(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_line = CellDelegate::createDateEditor(this);
    m_line->setObjectName(u"editor"_s);
    m_button = new QToolButton(this);
    m_button->setObjectName(u"calendarButton"_s);
    m_button->setArrowType(Qt::DownArrow);
    // The button never takes focus, so Tab moves from row to row and clicking it leaves the focus
    // in the editor.
    m_button->setFocusPolicy(Qt::NoFocus);
    lay->addWidget(m_line, 1);
    lay->addWidget(m_button);
    // Focusing the row, whether through the label buddy, the tab order or setFocus, lands in the
    // line edit.
    setFocusProxy(m_line);
    connect(m_button, &QToolButton::clicked, this, &DateRowEdit::showCalendar);
}

QDate DateRowEdit::value() const
{
    // Text that does not parse gives an invalid QDate, the same result as an empty row.
    const CellDate d = parseCellDate(m_line->text());
    return d.ok() ? d.date : QDate();
}

void DateRowEdit::setValue(const QDate &d)
{
    // An invalid date is passed as an empty QVariant, which clears the editor.
    CellDelegate::setDateEditorData(m_line, d.isValid() ? QVariant(d) : QVariant());
}

bool DateRowEdit::check()
{
    const QString text = m_line->text();
    // Blank text passes the check and later reads as an invalid date.
    if (isBlankDateText(text) || parseCellDate(text).ok())
        return true;
    servicesOf(this).messages().warn(window(), invalidDateMessage(text.trimmed()),
                                     cellWarningCaption());
    // The focus goes back and all text is selected, so the user can retype straight away.
    m_line->setFocus();
    m_line->selectAll();
    return false;
}

void DateRowEdit::showCalendar()
{
    // A new calendar is made on each click; WA_DeleteOnClose frees it once it closes, either after
    // a pick or when the popup is dismissed.
    auto *calendar = new QCalendarWidget(this);
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    // The calendar opens on the row's date when the row has one.
    if (const QDate d = value(); d.isValid())
        calendar->setSelectedDate(d);
    connect(calendar, &QCalendarWidget::clicked, this, [this, calendar](const QDate &d) {
        setValue(d);
        calendar->close();
        m_line->setFocus();
    });
    // The calendar is placed just under the row, aligned with its left edge, in screen
    // coordinates.
    calendar->move(mapToGlobal(QPoint(0, height())));
    calendar->show();
}

TFrm_Rapor_Filtre::TFrm_Rapor_Filtre(TFrm_DataModule_Rapor &rapor, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_rapor(rapor)
{
    // Services are attached first, so every later servicesOf(this) call, such as the clock in
    // showEvent, finds the session's services.
    attachServices(this, rapor.session().services);
    setObjectName(u"Frm_Rapor_Filtre"_s);
    setWindowTitle(u"Günlük Rapor"_s);
    setFixedSize(264, 133);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->setSpacing(8);

    auto *grid = new QFrame(this);
    grid->setObjectName(u"cxVerticalGrid1"_s);
    grid->setFrameShape(QFrame::Box);
    // The grey background shows through the 1-pixel layout spacing and draws the grid lines
    // between the cells.
    grid->setStyleSheet(u"#cxVerticalGrid1 { border: 1px solid #A0A0A0; background: #A0A0A0; }"_s);
    grid->setFocusPolicy(Qt::StrongFocus);
    auto *g = new QGridLayout(grid);
    g->setContentsMargins(1, 1, 1, 1);
    g->setHorizontalSpacing(1);
    g->setVerticalSpacing(1);
    QLabel *category = cell(u"HAREKET TARİHİ"_s, grid, true);
    category->setObjectName(u"cxVerticalGrid1CategoryRow1"_s);
    category->setFixedHeight(20);
    g->addWidget(category, 0, 0, 1, 2);
    m_start = new DateRowEdit(grid);
    m_start->setObjectName(u"cxVerticalGrid1EditorRow1"_s);
    m_end = new DateRowEdit(grid);
    m_end->setObjectName(u"cxVerticalGrid1EditorRow2"_s);
    int row = 1;
    for (auto [caption, edit] :
         {std::pair{u"Başlangıç Tarihi"_s, m_start}, std::pair{u"Bitiş Tarihi"_s, m_end}}) {
        QLabel *label = cell(caption, grid);
        label->setFixedWidth(110);
        label->setBuddy(edit);
        edit->setFixedHeight(21);
        g->addWidget(label, row, 0);
        g->addWidget(edit, row, 1);
        // The filter is installed on both the row and its editor, because key presses arrive at
        // the focused editor.
        edit->installEventFilter(this);
        edit->editor()->installEventFilter(this);
        ++row;
    }
    lay->addWidget(grid);
    lay->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(u"İ&ptal"_s, this);
    m_cancel->setObjectName(u"cxButton1"_s);
    m_report = new QPushButton(u"&Raporla"_s, this);
    m_report->setObjectName(u"cxButton2"_s);
    for (QPushButton *b : {m_cancel, m_report}) {
        b->setFixedSize(80, 26);
        // No button becomes the default, so Enter inside a row is left to the event filter and
        // does not press a button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    lay->addLayout(buttons);
    setTabOrder(m_start, m_end);
    setTabOrder(m_end, m_cancel);
    setTabOrder(m_cancel, m_report);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_report, &QPushButton::clicked, this, &TFrm_Rapor_Filtre::runReport);

    // The dialog is centred over the parent's top-level window.
    if (parent) {
        const QRect pr = parent->window()->frameGeometry();
        move(pr.center() - QPoint(width() / 2, height() / 2));
    }
}

void TFrm_Rapor_Filtre::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show fills in today's date, so dates the user typed survive when the dialog
    // is shown again.
    if (m_shown)
        return;
    m_shown = true;
    const QDate today = servicesOf(this).clock().today();
    m_start->setValue(today);
    m_end->setValue(today);
    m_start->setFocus();
    m_start->editor()->selectAll();
}

bool TFrm_Rapor_Filtre::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        const bool inEnd = watched == m_end || watched == m_end->editor();
        const bool inStart = watched == m_start || watched == m_start->editor();
        // The event is consumed either way; if check fails it has already warned the user and put
        // the focus back in the end row.
        if (inEnd && (enter || key == Qt::Key_Down)) {
            if (m_end->check())
                m_report->setFocus();
            return true;
        }
        // The focus moves to the end row only when the start row holds a valid date or is blank.
        if (inStart && (enter || key == Qt::Key_Down)) {
            if (!m_start->check())
                return true;
            m_end->setFocus();
            m_end->editor()->selectAll();
            return true;
        }
        if (inEnd && key == Qt::Key_Up) {
            m_start->setFocus();
            m_start->editor()->selectAll();
            return true;
        }
    }
    // All other events go through the normal handling.
    return QDialog::eventFilter(watched, event);
}

void TFrm_Rapor_Filtre::runReport()
{
    // The start row is checked first, so only one warning appears at a time.
    if (!m_start->check() || !m_end->check())
        return;
    // A failing step leaves the window open with the error shown.
    if (runGuarded(this,
                   [&] { printDailyReportFor(m_rapor, m_start->value(), m_end->value(), this); }))
        accept();
}

} // namespace ks
