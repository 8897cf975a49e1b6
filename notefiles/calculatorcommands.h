#pragma once

namespace ks {

struct AppContext;
class TFRMANAFORM;

// "Ortalama Vade" (cxButton13) on the collections panel: the average maturity calculator,
// modal over the main window, empty at every opening.
void connectCalculatorCommands(TFRMANAFORM &w, AppContext &ctx);

} // namespace ks
