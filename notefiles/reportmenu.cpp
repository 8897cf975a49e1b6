/*
 * Wires each report menu entry to a handler that prints its report. Three commands have their own
 * printers, and every other command goes to the generic note file printer.
 */
#include "notefiles/reportmenu.h"

#include "notefiles/AnaForm.h"
#include "reports/reportcommands.h"

namespace ks {

void connectReportCommands(TFRMANAFORM &w, AppContext &ctx)
{
    TFRMANAFORM *win = &w;
    AppContext *c = &ctx;
    // Each menu item gets its own handler, keyed by the item's object name.
    for (const ReportMenuItem &item : reportMenuItems()) {
        // The command is copied out of the item so the lambda keeps its own value after the loop
        // moves on.
        const ReportCommand command = item.command;
        // The handler captures the window and context by pointer, so both must outlive the
        // window's command handlers.
        w.setCommandHandler(item.objectName, [win, c, command] {
            switch (command) {
            case ReportCommand::DueNotes:
                // Only the due notes report is also given the window's lower pages.
                printDueNotes(*c, win->lowerPages(), win);
                break;
            case ReportCommand::DailyReport:
                printDailyReport(*c, win);
                break;
            case ReportCommand::BalanceList:
                printBalanceList(*c, win);
                break;
            default:
                printNoteFileReport(*c, command, win);
                break;
            }
        });
    }
}

} // namespace ks
