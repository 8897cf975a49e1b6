/*
 * Wires the main window to the rest of the program: handlers capture raw pointers to the window,
 * session, context or report module where they need them, and open a modal dialog or run a help
 * action. openMainWindow creates the window, attaches all handlers, shows it and only then opens
 * the start-up windows.
 */
#include "app/mainwindowcommands.h"

#include "admin/backup.h"
#include "admin/cari_kart.h"
#include "admin/helplinks.h"
#include "app/admincommands.h"
#include "app/appcontext.h"
#include "app/calculatorcommands.h"
#include "app/duecommands.h"
#include "app/reportmenu.h"
#include "data/session.h"
#include "notefiles/AnaForm.h"
#include "notefiles/TaksitGirisi.h"
#include "notefiles/listfilters.h"
#include "reports/TanimliRapor.h"

namespace ks {

void connectMainWindowCommands(TFRMANAFORM &w, AppContext &ctx)
{
    TFRMANAFORM *win = &w;
    Session *s = &ctx.session;
    // The backup offer and the instalment plan are set through their own setters rather than
    // setCommandHandler.
    w.setOfferBackup([win, s] {
        TFrm_Backup backup(*s, win);
        backup.exec();
    });
    w.setOpenInstalmentPlan([win, s] {
        TFrm_Taksit_Giris plan(*s, win);
        plan.exec();
    });
    // The debtor register: plain from the debtor tab, for choosing from the "Borçlu Adı" row.
    w.setCommandHandler(CommandId::DebtorRegister, [win, s] {
        TFrm_Cari_Kart reg(*s, CariKartMode::Define, win);
        reg.exec();
    });
    w.setCommandHandler(CommandId::DebtorSelect, [win, s] {
        TFrm_Cari_Kart reg(*s, CariKartMode::Select, win);
        reg.exec();
    });

    // Shared by the first-use guide at start-up and by its menu command: both can switch the upper
    // page to the note settings.
    auto noteSettings = [win] { win->showUpperPage(TFRMANAFORM::UpperPage::NoteSettings); };
    AppContext *c = &ctx;
    // The first callback opens the due-notes window, the second the first-use guide;
    // openStartupWindows decides which of them run.
    w.setStartupWindows([win, c] { openDueNotesWindow(*c, win); },
                        [win, noteSettings] { help::showFirstUseGuide(win, noteSettings); });

    connectNotePrintCommands(w, ctx);
    connectAdminCommands(w, ctx);
    connectReportCommands(w, ctx);
    connectCalculatorCommands(w);
    connectDefinitionsCommands(w, ctx.session);
    connectListCommands(w, ctx.session);
    connectDueCommands(w, ctx);

    // "Çıktı Tasarla" of "Senet Yazdır" and of "Rapor": the template chooser on either folder.
    TFrm_DataModule_Rapor *r = &ctx.rapor;
    w.setCommandHandler(CommandId::NoteTemplateChooser, [win, r] {
        TFRMTANIMLIRAPOR chooser(*r, TFRMTANIMLIRAPOR::NoteTemplates, win);
        chooser.exec();
    });
    w.setCommandHandler(CommandId::ReportTemplateChooser, [win, r] {
        TFRMTANIMLIRAPOR chooser(*r, TFRMTANIMLIRAPOR::ReportTemplates, win);
        chooser.exec();
    });

    w.setCommandHandler(CommandId::TrainingVideo, [] { help::openTrainingVideo(); });
    w.setCommandHandler(CommandId::FirstUseGuide,
                        [win, noteSettings] { help::showFirstUseGuide(win, noteSettings); });
    w.setCommandHandler(CommandId::WebSite, [] { help::openWebSite(); });
    w.setCommandHandler(CommandId::MailMaker, [] { help::mailMaker(); });
    w.setCommandHandler(CommandId::About, [win] { help::showAbout(win); });
    w.setCommandHandler(CommandId::ProgramFolder, [win] { help::showProgramFolder(win); });
}

QWidget *openMainWindow(AppContext &ctx)
{
    // Created without a parent and returned to the caller.
    auto *w = new TFRMANAFORM(ctx.session);
    connectMainWindowCommands(*w, ctx);
    w->show();
    // Runs after show() and after every handler is attached, so the start-up dialogs open over a
    // visible, fully wired main window.
    w->openStartupWindows();
    return w;
}

} // namespace ks
