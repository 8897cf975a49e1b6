/*
 * Supplies the desktop implementations of the window services, and the lookup that finds a
 * Services object for a widget. Each desktop part is a function-local static made on first use. A
 * fresh Services points at all five, and each setter falls back to them on nullptr. attachServices
 * stores a raw pointer as a dynamic property on a window, and servicesOf walks up the parent chain
 * to the nearest such property. ScriptedFiles swaps itself in for the file chooser while it lives.
 */
#include "platform/services.h"

#include <QApplication>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QVariant>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

class DesktopFiles : public FileChooser
{
public:
    QString openFile(QWidget *parent, const Request &r) override
    {
        return run(parent, r, QFileDialog::AcceptOpen);
    }
    QString saveFile(QWidget *parent, const Request &r) override
    {
        return run(parent, r, QFileDialog::AcceptSave);
    }

private:
    // Both chooser methods share this. Only opening demands an existing file, and the overwrite
    // prompt is turned off when the request sets confirmOverwrite to false. A cancel, or an
    // accepted dialog with no selection, gives an empty path, which callers read as cancelled.
    static QString run(QWidget *parent, const Request &r, QFileDialog::AcceptMode mode)
    {
        QFileDialog dlg(parent, r.caption);
        dlg.setAcceptMode(mode);
        if (mode == QFileDialog::AcceptOpen)
            dlg.setFileMode(QFileDialog::ExistingFile);
        if (!r.filter.isEmpty())
            dlg.setNameFilter(r.filter);
        if (!r.defaultSuffix.isEmpty())
            dlg.setDefaultSuffix(r.defaultSuffix);
        dlg.setOption(QFileDialog::DontConfirmOverwrite, !r.confirmOverwrite);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return {};
        return dlg.selectedFiles().constFirst();
    }
};

class DesktopPrinters : public PrinterChooser
{
public:
    bool choose(QWidget *parent, QPrinter &printer, int pageCount) override
    {
        QPrintDialog dialog(&printer, parent);
        // The range never falls below 1 to 1, so a pageCount of 0 or less still gives the dialog a
        // valid range.
        dialog.setMinMax(1, std::max(1, pageCount));
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
        return dialog.exec() == QDialog::Accepted;
    }
};

class SystemClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class WaitCursor : public BusyIndicator
{
public:
    void begin() override
    {
        // Override cursors need a QApplication. Under a bare QCoreApplication, begin and end both
        // do nothing, so they stay paired.
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    void end() override
    {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QApplication::restoreOverrideCursor();
    }
};

// The desktop parts live for the whole process, so Services can hold plain pointers to them.
BoxMessages &desktopMessages()
{
    static BoxMessages m;
    return m;
}
DesktopFiles &desktopFiles()
{
    static DesktopFiles f;
    return f;
}
DesktopPrinters &desktopPrinters()
{
    static DesktopPrinters p;
    return p;
}
const SystemClock &systemClock()
{
    static const SystemClock c;
    return c;
}
WaitCursor &waitCursor()
{
    static WaitCursor w;
    return w;
}

// Name of the dynamic property that holds the Services pointer as a void*.
constexpr char kProperty[] = "ks_services";

} // namespace

Services::Services()
    : m_messages(&desktopMessages()), m_files(&desktopFiles()), m_printers(&desktopPrinters()),
      m_clock(&systemClock()), m_busy(&waitCursor())
{
}

void Services::setMessages(Messages *messages)
{
    m_messages = messages ? messages : &desktopMessages();
}

void Services::setFiles(FileChooser *files)
{
    m_files = files ? files : &desktopFiles();
}

void Services::setPrinters(PrinterChooser *printers)
{
    m_printers = printers ? printers : &desktopPrinters();
}

void Services::setClock(const Clock *clock)
{
    m_clock = clock ? clock : &systemClock();
}

void Services::setBusy(BusyIndicator *busy)
{
    m_busy = busy ? busy : &waitCursor();
}

void attachServices(QWidget *window, Services *services)
{
    // A null window or null services leaves any earlier attachment in place. The pointer is not
    // owned, so the Services must outlive the window and its children.
    if (window && services)
        window->setProperty(kProperty, QVariant::fromValue(static_cast<void *>(services)));
}

Services &servicesOf(const QWidget *widget)
{
    // The nearest attached ancestor wins, so a dialog parented to a window uses that window's
    // services even when an outer window carries others.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(kProperty);
        if (v.isValid())
            return *static_cast<Services *>(v.value<void *>());
    }
    // With no attachment anywhere up the chain, this one shared default-made Services, holding the
    // desktop's parts, is returned.
    static Services desktop;
    return desktop;
}

ScriptedFiles::ScriptedFiles(Services &services)
    : m_services(services), m_previous(&services.files())
{
    // The chooser already in place is remembered before this one installs itself, so the
    // destructor can put it back.
    m_services.setFiles(this);
}

ScriptedFiles::~ScriptedFiles()
{
    // It restores only while still installed, so a chooser set after this one is not undone.
    if (&m_services.files() == this)
        m_services.setFiles(m_previous);
}

QString ScriptedFiles::openFile(QWidget *, const Request &request)
{
    m_requests.append(request);
    // Every request is recorded, even when the queue is empty. Queued paths are handed out once
    // each, in order, and an empty queue reads as a cancel.
    return m_paths.isEmpty() ? QString() : m_paths.dequeue();
}

QString ScriptedFiles::saveFile(QWidget *, const Request &request)
{
    m_requests.append(request);
    return m_paths.isEmpty() ? QString() : m_paths.dequeue();
}

} // namespace ks
