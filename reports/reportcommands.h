#pragma once

#include <QDate>
#include <QString>
#include <vector>

class QWidget;

namespace ks {

class TFrm_DataModule_Rapor;

// The reports of the "Rapor" menu.
enum class ReportCommand {
    CollectionReceipt,        // "Tahsilat Makbuzu"
    CollectionReceiptForeign, // "Tahsilat Makbuzu (Döviz)"
    CollectionAnalysis,       // "Tahsilat Analiz Raporu"
    PaymentPlan,              // "Ödeme Planı"
    WarningLetter,            // "İhtarname"
    Envelope,                 // "Zarf Yazdır"
    DueNotes,                 // "Vadesi Gelenler Senetler"
    DailyReport,              // "Günlük Rapor"
    BalanceList,              // "Bakiye Listesi"
};

struct ReportMenuItem
{
    ReportCommand command;
    QString caption;
    QString objectName; // menu item
    QString fileName;   // in Rapor
};

// The nine reports in menu order.
const std::vector<ReportMenuItem> &reportMenuItems();
const ReportMenuItem &reportMenuItem(ReportCommand command);
// Program folder + Rapor + the report's template.
QString reportTemplatePath(ReportCommand command);

// ---- up to the preview: re-read, bind, load. The caller shows, prints or exports. ----

// The six reports of the current note file: re-reads its notes and collections, binds the
// standard set (the foreign receipt: the marked notes) and loads the template.
void prepareNoteFileReport(TFrm_DataModule_Rapor &rapor, ReportCommand command);
// The due notes as the due tab shows them; `listArea` (the main window's lower pages) is
// switched to the due tab first.
void prepareDueNotesReport(TFrm_DataModule_Rapor &rapor);
// Builds and opens the balance query in Tbl_Rapor1, binds Fr_Rapor and loads the template.
void prepareBalanceList(TFrm_DataModule_Rapor &rapor);
// Builds and opens the notes issued (Tbl_Rapor1) and the collections received (Tbl_Rapor2)
// between the two dates, both included; a null date matches nothing.
void prepareDailyReport(TFrm_DataModule_Rapor &rapor, const QDate &from, const QDate &to);
// Closes the queries of the balance list and the daily report.
void closeReportQueries(TFrm_DataModule_Rapor &rapor);

// ---- the commands: prepare, then the modal preview ----

void printNoteFileReport(TFrm_DataModule_Rapor &rapor, ReportCommand command, QWidget *parent);
void printCollectionReceipt(TFrm_DataModule_Rapor &rapor, QWidget *parent);        // dxBarButton41
void printCollectionReceiptForeign(TFrm_DataModule_Rapor &rapor, QWidget *parent); // dxBarButton39
void printCollectionAnalysis(TFrm_DataModule_Rapor &rapor, QWidget *parent);       // dxBarButton53
void printPaymentPlan(TFrm_DataModule_Rapor &rapor, QWidget *parent);              // dxBarButton40
void printWarningLetter(TFrm_DataModule_Rapor &rapor, QWidget *parent);            // dxBarButton54
void printEnvelope(TFrm_DataModule_Rapor &rapor, QWidget *parent);                 // dxBarButton55
void printDueNotes(TFrm_DataModule_Rapor &rapor, QWidget *parent);                 // dxBarButton44
// Opens the daily report window, which asks for the dates and runs the report.
void printDailyReport(TFrm_DataModule_Rapor &rapor, QWidget *parent); // dxBarButton57
void printDailyReportFor(TFrm_DataModule_Rapor &rapor, const QDate &from, const QDate &to,
                         QWidget *parent);
void printBalanceList(TFrm_DataModule_Rapor &rapor, QWidget *parent); // dxBarButton69

} // namespace ks
