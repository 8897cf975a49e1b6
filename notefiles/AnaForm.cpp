/*
 * Builds the note program's main window and routes its menu items and toolbar buttons through a
 * table of handlers keyed by component name. command keeps the matching action and button enabled
 * only while a handler is registered, and runCommand calls a handler under runGuarded.
 * Construction reads the startup switches, builds the widgets, fills the screen's work area and
 * starts a one-second clock. The first show fixes the size to the frame, loads the special codes,
 * opens the note datasets and fills the status panels. exitProgram is the full way out, while
 * closeEvent only guards unsaved note file work.
 */
#include "notefiles/AnaForm.h"

#include <stdexcept>

#include "data/DataModul.h"
#include "data/connection.h"
#include "data/datamodul_firma.h"
#include "data/dataset.h"
#include "data/query.h"
#include "data/session.h"
#include "data/transaction.h"
#include "platform/capslock.h"
#include "platform/cp1254.h"
#include "platform/errorhandler.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/inifile.h"
#include "platform/maker.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/shell.h"
#include "widgets/datagrid.h"
#include "widgets/propertygrid.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// A status bar panel: a sunken cell of fixed width whose text is cut with "…" when it does not
// fit; the whole text stays in the tooltip.
class StatusPanel : public QLabel
{
public:
    explicit StatusPanel(QWidget *parent) : QLabel(parent)
    {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    void setPanelText(const QString &text)
    {
        setText(text);
        setToolTip(text);
    }

protected:
    // Draws the frame, then the text cut with a trailing ellipsis to the inner width less three
    // pixels, so long text never spills into the next panel.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        drawFrame(&p);
        const QRect r = contentsRect().adjusted(2, 0, -1, 0);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, int(alignment()),
                   fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
    }
};

const QString kCaption = u"Kavrin Yazılım - Razev Erevovev Irerazoz "_s + maker::version();
const QString kIdentityQueryUrl = u"https://tckimlik.nvi.gov.tr/Web/QueryIdentityNumber.aspx"_s;
} // namespace

TFRMANAFORM::TFRMANAFORM(Session &ctx, QWidget *parent)
    : QMainWindow(parent), m_ctx(ctx), m_dm(ctx.data)
{
    attachServices(this, ctx.services);
    setObjectName(u"FRMANAFORM"_s);
    setWindowTitle(kCaption);
    // A fixed border with the system menu and the minimise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // creationSteps runs before the widgets are built, so the locale and startup switches are set
    // first.
    creationSteps();
    buildMenus();
    buildToolBar();
    buildCentral();
    buildStatusBar();
    placeOnWorkArea();

    // Ticks once a second to refresh the clock panel; closeEvent stops it when the close is
    // accepted.
    m_clock = new QTimer(this);
    m_clock->setObjectName(u"Timer2"_s);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &TFRMANAFORM::updateClock);
    m_clock->start();
}

TFRMANAFORM::~TFRMANAFORM() = default;

// ---- commands ------------------------------------------------------------------------------

QAction *TFRMANAFORM::makeAction(const QString &name, const QString &caption)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(name);
    // An action made before its handler is registered starts disabled; command() enables it later.
    a->setEnabled(m_handlers.contains(name));
    // The name is captured rather than the handler, so a handler replaced later is the one that
    // runs.
    connect(a, &QAction::triggered, this, [this, name] { runCommand(name); });
    return a;
}

void TFRMANAFORM::command(const QString &name, std::function<void()> handler)
{
    // An empty function removes the command, which disables its action and button.
    if (handler)
        m_handlers.insert(name, std::move(handler));
    else
        m_handlers.remove(name);
    const bool on = m_handlers.contains(name);
    if (QAction *a = action(name))
        a->setEnabled(on);
    if (QWidget *b = m_buttons.value(name))
        b->setEnabled(on);
}

void TFRMANAFORM::setCommandHandler(CommandId id, std::function<void()> handler)
{
    setListCommand(componentName(id), std::move(handler));
}

void TFRMANAFORM::setListCommand(const QString &componentName, std::function<void()> handler)
{
    // Refuses a name that matches no action, no toolbar button and no child object, so a misspelt
    // name fails at once instead of leaving a dead handler.
    if (!action(componentName) && !m_buttons.contains(componentName) &&
        !findChild<QObject *>(componentName))
        throw std::logic_error("no menu item or button for command " + componentName.toStdString());
    command(componentName, std::move(handler));
}

bool TFRMANAFORM::hasCommand(CommandId id) const
{
    return hasCommand(componentName(id));
}

void TFRMANAFORM::runCommand(CommandId id)
{
    runCommand(componentName(id));
}

void TFRMANAFORM::showUpperPage(UpperPage page)
{
    // The enum value is used as the page index, so the enum order must match the order the pages
    // were added.
    m_upperPages->setCurrentIndex(int(page));
}

void TFRMANAFORM::showLowerPage(LowerPage page)
{
    m_lowerPages->setCurrentIndex(int(page));
}

bool TFRMANAFORM::hasCommand(const QString &componentName) const
{
    return m_handlers.contains(componentName);
}

void TFRMANAFORM::runCommand(const QString &componentName)
{
    const auto it = m_handlers.constFind(componentName);
    // A name without a handler is silently ignored, so a triggered action whose handler was just
    // removed does nothing.
    if (it == m_handlers.cend())
        return;
    const std::function<void()> handler = it.value(); // the command may replace handlers
    // runGuarded reports anything the handler throws instead of letting it leave the slot.
    runGuarded(this, handler);
}

QAction *TFRMANAFORM::action(const QString &name) const
{
    return findChild<QAction *>(name);
}

void TFRMANAFORM::setOfferBackup(std::function<void()> offerBackup)
{
    m_offerBackup = std::move(offerBackup);
}

void TFRMANAFORM::setOpenInstalmentPlan(std::function<void()> openInstalmentPlan)
{
    m_openInstalmentPlan = std::move(openInstalmentPlan);
    // Supplying or clearing the plan opener also adds or removes the two commands that open it.
    const bool on = bool(m_openInstalmentPlan);
    for (const QString &name : {u"dxBarButton6"_s, u"SralSenetEkle1"_s})
        command(name, on ? std::function<void()>([this] { openInstalmentPlanWindow(); })
                         : std::function<void()>());
}

void TFRMANAFORM::setStartupWindows(std::function<void()> dueNotes, std::function<void()> guide)
{
    m_dueNotesWindow = std::move(dueNotes);
    m_guideWindow = std::move(guide);
}

void TFRMANAFORM::openStartupWindows()
{
    // Each window opens only when its switch from acilis.ini is exactly True and a window function
    // has been supplied.
    if (m_startupSwitch == u"True"_s && m_dueNotesWindow)
        runGuarded(this, m_dueNotesWindow);
    if (m_guideSwitch == u"True"_s && m_guideWindow)
        runGuarded(this, m_guideWindow);
}

void TFRMANAFORM::popupAtMouse(QMenu *menu)
{
    menu->popup(QCursor::pos());
}

// ---- creation and show ---------------------------------------------------------------------

void TFRMANAFORM::creationSteps()
{
    // Process-wide formats: "." for thousands, "," for decimals, day.month.year.
    QLocale::setDefault(turkishLocale());
    // Read once at creation; later edits to the file take effect only on the next start.
    const IniFile acilis(settingsFile(u"acilis.ini"_s));
    m_startupSwitch = acilis.read(u"VADE_LISTE"_s, u"DURUM"_s);
    m_guideSwitch = acilis.read(u"KULLANIM"_s, u"DURUM"_s);
    // Typing starts in capitals; where the desktop does not let us, the keyboard stays as is.
    setCapsLockOn();
}

void TFRMANAFORM::placeOnWorkArea()
{
    QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect work = s->availableGeometry();
    // Sets the client area to the work area; the frame is not known yet, so showEvent corrects
    // this after the first show.
    setGeometry(work);
}

void TFRMANAFORM::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Placement runs on the first show only; showing the window again after minimising does not
    // move it.
    if (!m_placed) {
        m_placed = true;
        // Now the frame is known: the whole window, frame included, covers the work area.
        QMetaObject::invokeMethod(
            this,
            [this] {
                QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
                if (!s)
                    return;
                const QRect work = s->availableGeometry();
                const QRect frame = frameGeometry();
                const QRect inner = geometry();
                // e.g. a 1920×1040 work area with 8-pixel side and bottom frames and a 31-pixel
                // title gives a fixed 1904×1001 client area, moved so the frame's top-left sits at
                // the work area's.
                const QMargins m(inner.left() - frame.left(), inner.top() - frame.top(),
                                 frame.right() - inner.right(), frame.bottom() - inner.bottom());
                const QRect target = work.marginsRemoved(m);
                setFixedSize(target.size());
                move(work.topLeft());
            },
            Qt::QueuedConnection);
    }
    // Kept apart from m_placed so showSteps also runs only once.
    if (!m_shown) {
        m_shown = true;
        showSteps();
    }
}

void TFRMANAFORM::showSteps()
{
    // Each step reports its own failure; the window opens with what could be done.
    runGuarded(this, [this] { loadSpecialCodes(); });
    runGuarded(this, [this] {
        // All five datasets open in one guarded step, so a failure leaves the rest of this list
        // closed, but the later steps still run.
        for (Dataset *ds : {m_dm->Tbl_Senet_Borclu, m_dm->Tbl_Senet_Tutar, m_dm->Tbl_Senet_Tahsilat,
                            m_dm->Tbl_Tanimlar, m_dm->Tbl_Senet_Ayar})
            ds->open();
    });
    m_noteFileList->view()->setFocus();
    // Cleared after opening so the window starts with no note file work counted as pending.
    m_noteFileChanged = 0;
    m_noteSettingsChanged = 0;
    runGuarded(this, [this] { fillStatusPanels(); });
}

void TFRMANAFORM::loadSpecialCodes()
{
    const QString path = settingsFile(u"Ozel_Kod.ini"_s);
    QFile f(path);
    QStringList codes;
    if (f.open(QIODevice::ReadOnly)) {
        // The file is read as Windows-1254 text; CRLF endings become LF before splitting.
        QString text = fromCp1254(f.readAll());
        text.replace(u"\r\n"_s, u"\n"_s);
        if (!text.isEmpty()) {
            codes = text.split(u'\n');
            // A trailing newline would give an empty last item; e.g. A, newline, B, newline yields
            // A and B.
            if (text.endsWith(u'\n'))
                codes.removeLast();
        }
    } else {
        // A missing file is created empty so the next start finds it, and the list stays empty; if
        // it cannot be created, the throw is reported by showSteps.
        QFile created(path);
        if (!created.open(QIODevice::WriteOnly))
            throw Error(u"\"%1\" dosyası oluşturulamadı: %2"_s.arg(path, created.errorString()));
    }
    m_editor->setDropDownItems(m_editor->rowOfField(u"OZEL_KOD"_s), codes);
}

void TFRMANAFORM::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(u"dxStatusBar1"_s);
    bar->setSizeGripEnabled(false);
    // The panel widths are counted for a small sans face of about 11 pixels.
    QFont small(u"Liberation Sans"_s);
    small.setPixelSize(10);
    bar->setFont(small);
    // Width and initial text for panels 0 to 6; fillStatusPanels later rewrites 4 and 5, and 3 and
    // 6 start empty.
    const QList<QPair<int, QString>> fixed = {
        {145, u"Kavrin Zevud Urazudaz "_s + maker::version()},
        {115, maker::webAddress()},
        {115, maker::email()},
        {50, QString()},
        {50, u"Aktif Firma: "_s},
        {50, u"Kullanıcı: "_s},
        {250, QString()},
    };
    for (int i = 0; i < fixed.size(); ++i) {
        auto *l = new StatusPanel(bar);
        l->setPanelText(fixed[i].second);
        l->setObjectName(u"dxStatusBar1Panel%1"_s.arg(i));
        l->setFixedWidth(fixed[i].first);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        bar->addWidget(l);
        // Panels are kept by index: fillStatusPanels uses 4 and 5, updateClock uses 7.
        m_panels.insert(i, l);
    }
    // The last panel reaches to the right edge, the clock at its right end.
    auto *clock = new StatusPanel(bar);
    clock->setObjectName(u"dxStatusBar1Panel7"_s);
    clock->setMinimumWidth(100);
    clock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Stretch 1 makes this panel take all the remaining width.
    bar->addWidget(clock, 1);
    m_panels.insert(7, clock);
    updateClock();
}

void TFRMANAFORM::fillStatusPanels()
{
    QString company, user;
    if (m_ctx.firma) {
        Dataset *f = m_ctx.firma->Tbl_Firmalar;
        // A value is read only from an open dataset positioned on a record; otherwise the panel
        // shows the label alone.
        if (f->isActive() && f->recNo() >= 0)
            company = f->value(u"FIRMA_KODU"_s).toString();
        Dataset *k = m_ctx.firma->Tbl_Kullanicilar;
        if (k->isActive() && k->recNo() >= 0)
            user = k->value(u"KULLANICI_ADI"_s).toString();
    }
    static_cast<StatusPanel *>(m_panels[4])->setPanelText(u"Aktif Firma: "_s + company);
    // The width grows with the text, 10 pixels a character plus 50, so a four-letter code gives 90
    // pixels.
    m_panels[4]->setFixedWidth(10 * int(company.size()) + 50);
    static_cast<StatusPanel *>(m_panels[5])->setPanelText(u"Kullanıcı: "_s + user);
    m_panels[5]->setFixedWidth(10 * int(user.size()) + 50);
}

void TFRMANAFORM::updateClock()
{
    const QDateTime now = servicesOf(this).clock().now();
    // Uses setText, not setPanelText, so the clock panel gets no tooltip.
    m_panels[7]->setText(formatDate(now.date()) + u"  "_s + formatTime(now.time()));
}

// ---- exit ----------------------------------------------------------------------------------

void TFRMANAFORM::exitProgram()
{
    // Anything but Yes cancels the exit with nothing closed.
    if (servicesOf(this).messages().ask(this, u"Programdan çıkmak istiyor musunuz?"_s, u"Uyarı"_s,
                                        Messages::Information) != Messages::Yes)
        return;
    // A refused save (a note file without its debtor's name) keeps the window and the work.
    if (noteFileChanged() == 1 && !pendingChangesQuestion())
        return;
    // No note stays marked for printing once the company is left.
    m_dm->pFIBQuery1->execute();
    // The query above ran while the connection was still open, so the disconnect below commits it
    // along with the rest.
    for (Dataset *ds : {m_dm->Tbl_Tanimlar, m_dm->Tbl_Senet_Ayar, m_dm->Tbl_Senet_Tutar,
                        m_dm->Tbl_Senet_Tahsilat, m_dm->Tbl_Senet_Borclu})
        ds->close();
    // Disconnecting commits what is still pending.
    m_dm->Database->disconnect();
    // The backup offer comes after the disconnect, when the database is no longer open.
    if (m_offerBackup)
        m_offerBackup();
    // Set before close() so closeEvent skips the save question already asked above.
    m_exiting = true;
    close();
}

void TFRMANAFORM::closeEvent(QCloseEvent *event)
{
    // The close box (or Alt+F4) ends the program without the exit question, the print-mark
    // reset or the backup. Unsaved note file work first gets the save question, as "Kayıt
    // Ekle" asks it: nothing half-typed is stored or lost unasked, and a save refused for a
    // missing debtor name keeps the window open with the work.
    if (!m_exiting && m_dm->Database->isConnected() && noteFileChanged() == 1) {
        // If the question throws, leave stays false and the window stays open.
        bool leave = false;
        runGuarded(this, [&] { leave = pendingChangesQuestion(); });
        if (!leave) {
            event->ignore();
            return;
        }
    }
    // The clock stops only when the close is accepted.
    m_clock->stop();
    event->accept();
}

int TFRMANAFORM::noteFileChanged() const
{
    if (m_noteFileChanged == 1)
        return 1;
    // Work also counts as pending when the data transaction holds writes, even if the flag was
    // never set.
    return m_dm->Transaction->hasPendingWrites() ? 1 : 0;
}

void TFRMANAFORM::queryIdentityNumber()
{
    shell().openUrl(QUrl(kIdentityQueryUrl));
}

} // namespace ks
