/*
 * Starts the program through runProgram with the shared desktop services and two callbacks: one
 * makes the report module for the signed-in session and keeps a pointer to it, the other builds
 * the AppContext from that session and module and opens the main window.
 */
#include "app/appcontext.h"
#include "app/mainwindowcommands.h"
#include "data/session.h"
#include "platform/errorhandler.h"
#include "platform/services.h"
#include "reports/DtModulRapor.h"
#include "startup/programstart.h"

#include <memory>
#include <optional>

int main(int argc, char **argv)
{
    ks::GuardedApplication app(argc, argv);
    // The desktop's boxes, dialogs, clock and wait cursor, handed to every window.
    ks::Services services;
    ks::TFrm_DataModule_Rapor *rapor = nullptr;
    std::optional<ks::AppContext> ctx;
    ks::ProgramStart start;
    start.services = &services;
    start.createReportModule = [&rapor](ks::Session &session) -> std::unique_ptr<QObject> {
        auto module = std::make_unique<ks::TFrm_DataModule_Rapor>(session);
        rapor = module.get();
        return module;
    };
    start.openMainWindow = [&rapor, &ctx](ks::Session &session) {
        // Dereferences rapor, so the report module callback must already have run.
        ctx.emplace(ks::AppContext{session, *rapor});
        return ks::openMainWindow(*ctx);
    };
    return ks::runProgram(app, start);
}
