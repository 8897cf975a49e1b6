/*
 * Maps "Senet Yazdır" layouts and "Rapor" items to command ids and binds each to its print
 * routine. Both connect functions walk a list (noteLayouts(), reportMenuItems()) and register one
 * handler per entry, capturing the window, the report module and the entry's code or command by
 * value, so every handler prints its own layout or report.
 */
#include "app/reportmenu.h"

#include "app/appcontext.h"
#include "notefiles/AnaForm.h"
#include "reports/DtModulRapor.h"
#include "reports/noteprint.h"
#include "reports/reportcommands.h"

namespace ks {

// Linear search of a fixed table: code 6 gives NoteA5; a code not in the table gives nullopt.
std::optional<CommandId> noteLayoutCommand(int code)
{
    static const std::pair<int, CommandId> table[] = {
        {1, CommandId::NoteA4},
        {2, CommandId::NoteA4Picture},
        {3, CommandId::NoteA4Triple},
        {4, CommandId::NoteA4TriplePicture},
        {kForeignA4, CommandId::NoteA4Foreign},
        {5, CommandId::NoteA4PictureForeign},
        {6, CommandId::NoteA5},
        {7, CommandId::NoteA5Picture},
        {8, CommandId::NoteA5Foreign},
        {9, CommandId::NoteA5PictureForeign},
        {10, CommandId::NoteContinuous},
        {11, CommandId::NoteContinuousForeign},
        {12, CommandId::NotePreprinted},
        {13, CommandId::NotePreprintedForeign},
        {14, CommandId::NoteTemplate1},
        {15, CommandId::NoteTemplate2},
        {16, CommandId::NoteTemplate3},
        {17, CommandId::NoteTemplate4},
        {18, CommandId::NoteTemplate5},
        {19, CommandId::NoteContractAcceleration},
        {20, CommandId::NoteContractSingle},
    };
    for (const auto &[c, id] : table)
        if (c == code)
            return id;
    return std::nullopt;
}

// Each of the nine enumerators maps to its own CommandId; a value outside them falls through to
// Q_UNREACHABLE.
CommandId reportCommandId(ReportCommand command)
{
    switch (command) {
    case ReportCommand::CollectionReceipt:
        return CommandId::CollectionReceipt;
    case ReportCommand::CollectionReceiptForeign:
        return CommandId::CollectionReceiptForeign;
    case ReportCommand::CollectionAnalysis:
        return CommandId::CollectionAnalysis;
    case ReportCommand::PaymentPlan:
        return CommandId::PaymentPlan;
    case ReportCommand::WarningLetter:
        return CommandId::WarningLetter;
    case ReportCommand::Envelope:
        return CommandId::Envelope;
    case ReportCommand::DueNotes:
        return CommandId::DueNotesReport;
    case ReportCommand::DailyReport:
        return CommandId::DailyReport;
    case ReportCommand::BalanceList:
        return CommandId::BalanceList;
    }
    Q_UNREACHABLE();
}

void connectNotePrintCommands(TFRMANAFORM &w, AppContext &ctx)
{
    TFRMANAFORM *win = &w;
    TFrm_DataModule_Rapor *r = &ctx.rapor;
    for (const NoteLayout &layout : noteLayouts()) {
        const int code = layout.code;
        const std::optional<CommandId> id = noteLayoutCommand(code);
        // Every layout that noteLayouts() lists must have a table entry; the assertion checks this
        // in debug builds.
        Q_ASSERT(id);
        // code is copied into the handler, so it outlives the loop variable.
        w.setCommandHandler(*id, [win, r, code] { printNotes(*r, code, win); });
    }
}

void connectReportCommands(TFRMANAFORM &w, AppContext &ctx)
{
    TFRMANAFORM *win = &w;
    TFrm_DataModule_Rapor *r = &ctx.rapor;
    for (const ReportMenuItem &item : reportMenuItems()) {
        const ReportCommand command = item.command;
        // Three reports have their own print routines; every other command goes to
        // printNoteFileReport with the command itself.
        w.setCommandHandler(reportCommandId(command), [win, r, command] {
            switch (command) {
            case ReportCommand::DueNotes:
                // The list prints what the due tab shows; showing it opens its list.
                win->showLowerPage(TFRMANAFORM::LowerPage::DueNotes);
                printDueNotes(*r, win);
                break;
            case ReportCommand::DailyReport:
                printDailyReport(*r, win);
                break;
            case ReportCommand::BalanceList:
                printBalanceList(*r, win);
                break;
            default:
                printNoteFileReport(*r, command, win);
                break;
            }
        });
    }
}

} // namespace ks
