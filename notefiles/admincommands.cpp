/*
 * Registers two main-window command handlers; each builds its window on the stack over the main
 * window, runs it modally and destroys it when exec returns.
 */
#include "notefiles/admincommands.h"

#include "admin/Firma.h"
#include "admin/Kullanici.h"
#include "notefiles/AnaForm.h"

namespace ks {

void connectAdminCommands(TFRMANAFORM &w, AppContext &ctx)
{
    TFRMANAFORM *win = &w;
    AppContext *c = &ctx;
    w.setCommandHandler(QStringLiteral("dxBarButton16"), [win, c] {
        TFrm_Firma_Tanimlari companies(*c, win);
        companies.exec();
    });
    w.setCommandHandler(QStringLiteral("dxBarButton17"), [win, c] {
        TFrm_Kullanici users(*c, win);
        users.exec();
    });
}

} // namespace ks
