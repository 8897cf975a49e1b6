#include "data/appcontext.h"
#include "notefiles/mainwindowcommands.h"
#include "platform/errorhandler.h"
#include "reports/DtModulRapor.h"
#include "startup/programstart.h"

#include <memory>

int main(int argc, char **argv)
{
    ks::GuardedApplication app(argc, argv);
    ks::initialiseApplication(app);
    ks::ProgramStart start;
    start.openMainWindow = [](ks::AppContext &ctx) { return ks::openMainWindow(ctx); };
    start.createReportModule = [](ks::AppContext &ctx) -> std::unique_ptr<QObject> {
        auto module = std::make_unique<ks::TFrm_DataModule_Rapor>(ctx);
        ctx.rapor = module.get();
        return module;
    };
    return ks::runProgram(app, start);
}
