#include "notefiles/calculatorcommands.h"

#include "calculators/ort_vade.h"
#include "notefiles/AnaForm.h"

namespace ks {

void connectCalculatorCommands(TFRMANAFORM &w, AppContext &ctx)
{
    Q_UNUSED(ctx); // the calculator reads and stores nothing
    TFRMANAFORM *win = &w;
    w.setCommandHandler(QStringLiteral("cxButton13"), [win] {
        TFrm_Ortalama_Vade calculator(win);
        calculator.exec();
    });
}

} // namespace ks
