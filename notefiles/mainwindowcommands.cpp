/*
 * Registers on the main window the handlers whose work lives in other modules, then gives the
 * sign-in the finished window. Most handlers build a modal dialog on the stack for a single
 * exec(). They capture the window and the context as raw pointers, so both must outlive the
 * window's handlers. openMainWindow attaches everything before showing the window and opens the
 * start-up windows last.
 */
#include "notefiles/mainwindowcommands.h"

#include "admin/backup.h"
#include "admin/cari_kart.h"
#include "admin/helplinks.h"
#include "data/appcontext.h"
#include "notefiles/AnaForm.h"
#include "notefiles/admincommands.h"
#include "notefiles/calculatorcommands.h"
#include "notefiles/duecommands.h"
#include "notefiles/listfilters.h"
#include "notefiles/senetayar.h"
#include "notefiles/reportmenu.h"
#include "notefiles/TaksitGirisi.h"
#include "reports/DtModulRapor.h"
#include "reports/TanimliRapor.h"
#include "reports/noteprint.h"

#include <QTabWidget>

namespace ks {

void connectMainWindowCommands(TFRMANAFORM &w, AppContext &ctx)
{
    TFRMANAFORM *win = &w;
    AppContext *c = &ctx;
    w.setOfferBackup([win, c] {
        TFrm_Backup backup(*c, win);
        backup.exec();
    });
    w.setOpenInstalmentPlan([win, c] {
        TFrm_Taksit_Giris plan(*c, win);
        plan.exec();
    });
    // The debtor register: plain from the debtor tab, for choosing from the "Borçlu Adı" row.
    w.setCommandHandler(QStringLiteral("cxButton1"), [win, c] {
        TFrm_Cari_Kart reg(*c, CariKartMode::Define, win);
        reg.exec();
    });
    w.setCommandHandler(QStringLiteral("cxDBVerticalGrid1DBEditorRow1"), [win, c] {
        TFrm_Cari_Kart reg(*c, CariKartMode::Select, win);
        reg.exec();
    });

    // Used by both the start-up guide and its menu button; it moves the upper pages to their third
    // page.
    auto noteSettings = [win] { win->upperPages()->setCurrentIndex(2); };
    // These are only stored here; openMainWindow runs them through openStartupWindows after
    // show().
    w.setStartupWindows([win, c] { openDueNotesWindow(*c, win); },
                        [win, noteSettings] { help::showFirstUseGuide(win, noteSettings); });

    // "Senet Yazdır": every layout runs the print routine with its code, then the preview.
    for (const NoteLayout &layout : noteLayouts()) {
        const int code = layout.code;
        // Each handler gets its own copy of code, so every layout prints with its own code. The
        // print data is prepared before the preview opens.
        w.setCommandHandler(layout.objectName, [win, c, code] {
            prepareNotePrint(*c, code);
            c->rapor->showReport(win);
        });
    }

    // Each group registers its own handlers on the same window and context.
    connectAdminCommands(w, ctx);
    connectReportCommands(w, ctx);
    connectCalculatorCommands(w, ctx);
    connectDefinitionsCommands(w, ctx);
    connectListCommands(w, ctx);
    connectDueCommands(w, ctx);

    // "Çıktı Tasarla" of "Senet Yazdır" and of "Rapor": the template chooser on either folder.
    w.setCommandHandler(QStringLiteral("dxBarButton12"), [win, c] {
        TFRMTANIMLIRAPOR chooser(*c, TFRMTANIMLIRAPOR::NoteTemplates, win);
        chooser.exec();
    });
    w.setCommandHandler(QStringLiteral("dxBarButton20"), [win, c] {
        TFRMTANIMLIRAPOR chooser(*c, TFRMTANIMLIRAPOR::ReportTemplates, win);
        chooser.exec();
    });

    w.setCommandHandler(QStringLiteral("dxBarButton68"), [] { help::openTrainingVideo(); });
    w.setCommandHandler(QStringLiteral("dxBarButton26"),
                        [win, noteSettings] { help::showFirstUseGuide(win, noteSettings); });
    w.setCommandHandler(QStringLiteral("dxBarButton7"), [] { help::openWebSite(); });
    w.setCommandHandler(QStringLiteral("dxBarButton66"), [] { help::mailMaker(); });
    w.setCommandHandler(QStringLiteral("dxBarButton14"), [win] { help::showAbout(win); });
    w.setCommandHandler(QStringLiteral("dxBarButton67"), [win] { help::showProgramFolder(win); });
}

QWidget *openMainWindow(AppContext &ctx)
{
    auto *w = new TFRMANAFORM(ctx);
    // The handlers and start-up windows must be set before show() and openStartupWindows(), which
    // runs what setStartupWindows stored.
    connectMainWindowCommands(*w, ctx);
    w->show();
    w->openStartupWindows();
    return w;
}

} // namespace ks
