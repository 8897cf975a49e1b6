/*
 * Registers the main window's handlers for the company, user, general definitions and note
 * settings commands. The dialog handlers capture raw pointers to the window and the session, so
 * both must outlive the handlers. Each one builds its dialog on the stack and runs it modally.
 */
#include "app/admincommands.h"

#include "admin/Firma.h"
#include "admin/Kullanici.h"
#include "admin/Tanimlar.h"
#include "app/appcontext.h"
#include "notefiles/AnaForm.h"
#include "notefiles/senetayar.h"

namespace ks {

void connectAdminCommands(TFRMANAFORM &w, AppContext &ctx)
{
    TFRMANAFORM *win = &w;
    Session *s = &ctx.session;
    w.setCommandHandler(CommandId::Companies, [win, s] {
        TFrm_Firma_Tanimlari companies(*s, win);
        companies.exec();
    });
    w.setCommandHandler(CommandId::Users, [win, s] {
        TFrm_Kullanici users(*s, win);
        users.exec();
    });
}

void connectDefinitionsCommands(TFRMANAFORM &w, Session &session)
{
    // The page is attached before the handler that shows it is registered.
    attachNoteSettingsPage(w, session);
    TFRMANAFORM *win = &w;
    w.setCommandHandler(CommandId::NoteSettings,
                        [win] { win->showUpperPage(TFRMANAFORM::UpperPage::NoteSettings); });
    Session *s = &session;
    w.setCommandHandler(CommandId::GeneralDefinitions, [win, s] {
        TFrm_Tanimlar dlg(*s, win);
        dlg.exec();
    });
}

} // namespace ks
