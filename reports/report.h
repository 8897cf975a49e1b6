#pragma once

#include "reports/displaylist.h"
#include "reports/reportdatasource.h"
#include "reports/reportengine.h"
#include "reports/reportmodel.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace ks {

// The report component: one template at a time, report datasets bound by
// name, a value callback for application values, and the outputs (prepared
// pages, PDF, printer, preview). Bindings stay across loads until rebound.
class Report
{
public:
    Report();
    ~Report();

    // Empties the report, then loads the template if the file exists (a
    // missing file leaves an empty report). Malformed files throw ks::Error.
    void load(const QString &path);
    void loadFromData(const QByteArray &xml, const QString &fileName);
    void clear();
    bool isEmpty() const;
    const ReportTemplate &reportTemplate() const { return m_template; }
    const QStringList &warnings() const { return m_template.warnings; }

    void bind(const QString &dataSetName, ReportDataSource *source); // nullptr unbinds
    ReportDataSource *binding(const QString &dataSetName) const;
    void setValueCallback(ReportValueCallback callback);
    // Fixes [Date] and [Time] (tests, reprints); invalid = the clock.
    void setCurrentDateTime(const QDateTime &now);

    // Lays the report out afresh; throws ks::Error for errors in the template.
    const PreparedReport &prepare();
    const PreparedReport &prepared() const { return m_prepared; }

    // Prepare when nothing is prepared yet, then write or print every page.
    void exportPdf(const QString &path);
    void print(QPrinter *printer);
    // Modal, maximised preview of the prepared pages.
    void showPreview(QWidget *parent = nullptr);

private:
    void ensurePrepared();

    ReportTemplate m_template;
    QHash<QString, ReportDataSource *> m_sources; // lower-case name
    ReportValueCallback m_values;
    QDateTime m_now;
    PreparedReport m_prepared;
    bool m_isPrepared = false;
};

// Output helpers shared by the facade and the preview window.
void writePdf(const PreparedReport &report, const QString &path);
void printReport(const PreparedReport &report, QPrinter *printer, int fromPage = 0,
                 int toPage = -1);

} // namespace ks
