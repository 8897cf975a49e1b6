#pragma once

#include "platform/messages.h"

#include <QDateTime>
#include <QQueue>
#include <QString>

class QPrinter;
class QWidget;

namespace ks {

// Choosing a file to read or to write.
class FileChooser
{
public:
    struct Request
    {
        QString caption;
        QString filter;        // "Microsoft Excel Belgesi (*.xls)"
        QString defaultSuffix; // "xls"
        bool confirmOverwrite = true;
    };
    virtual ~FileChooser() = default;
    // The chosen path; empty when the user cancelled.
    virtual QString openFile(QWidget *parent, const Request &request) = 0;
    virtual QString saveFile(QWidget *parent, const Request &request) = 0;
};

// The print dialog over a document of so many pages: false when the user cancelled.
class PrinterChooser
{
public:
    virtual ~PrinterChooser() = default;
    virtual bool choose(QWidget *parent, QPrinter &printer, int pageCount) = 0;
};

// What "now" is; tests fix it so that nothing depends on the hour a test runs at.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

// The wait cursor over work that takes a while.
class BusyIndicator
{
public:
    virtual ~BusyIndicator() = default;
    virtual void begin() = 0;
    virtual void end() = 0;
};

// The outside world as windows see it: message boxes, file and printer choice, the clock and
// the busy indicator. The composition root hands one to the windows; a default-made one is the
// desktop's own (real boxes, real dialogs, the system clock, the wait cursor). Tests put
// scripted parts in place.
class Services
{
public:
    Services();

    Messages &messages() const { return *m_messages; }
    FileChooser &files() const { return *m_files; }
    PrinterChooser &printers() const { return *m_printers; }
    const Clock &clock() const { return *m_clock; }
    BusyIndicator &busy() const { return *m_busy; }

    // Not owned; nullptr puts the desktop's part back.
    void setMessages(Messages *messages);
    void setFiles(FileChooser *files);
    void setPrinters(PrinterChooser *printers);
    void setClock(const Clock *clock);
    void setBusy(BusyIndicator *busy);

private:
    Messages *m_messages;
    FileChooser *m_files;
    PrinterChooser *m_printers;
    const Clock *m_clock;
    BusyIndicator *m_busy;
};

// A window carries the services it was given; its child widgets and the dialogs opened over it
// find them there.
void attachServices(QWidget *window, Services *services);
// The services of the nearest widget up the parent chain that carries some; the desktop's when
// none does.
Services &servicesOf(const QWidget *widget);

// The busy indicator for as long as it lives.
class BusyScope
{
public:
    explicit BusyScope(const QWidget *widget) : m_busy(servicesOf(widget).busy())
    {
        m_busy.begin();
    }
    ~BusyScope() { m_busy.end(); }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    BusyIndicator &m_busy;
};

// ---- scripted parts for tests ----

// Hands out queued paths (then empty ones: cancelled) and records the requests.
class ScriptedFiles : public FileChooser
{
public:
    explicit ScriptedFiles(Services &services);
    ~ScriptedFiles() override;
    ScriptedFiles(const ScriptedFiles &) = delete;
    ScriptedFiles &operator=(const ScriptedFiles &) = delete;

    void enqueue(const QString &path) { m_paths.enqueue(path); }
    const QList<Request> &requests() const { return m_requests; }

    QString openFile(QWidget *parent, const Request &request) override;
    QString saveFile(QWidget *parent, const Request &request) override;

private:
    Services &m_services;
    FileChooser *m_previous;
    QQueue<QString> m_paths;
    QList<Request> m_requests;
};

// A clock that stands where it is set.
class FixedClock : public Clock
{
public:
    explicit FixedClock(const QDateTime &now) : m_now(now) {}
    void set(const QDateTime &now) { m_now = now; }
    QDateTime now() const override { return m_now; }

private:
    QDateTime m_now;
};

} // namespace ks
