#pragma once

namespace ks {

class TFRMANAFORM;

// "Ortalama Vade" on the collections panel: the average maturity calculator, modal over the
// main window, empty at every opening.
void connectCalculatorCommands(TFRMANAFORM &w);

} // namespace ks
