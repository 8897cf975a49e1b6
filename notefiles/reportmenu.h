#pragma once

namespace ks {

struct AppContext;
class TFRMANAFORM;

// Attaches the nine reports of the "Rapor" menu (and its toolbar drop-down) to the main window.
void connectReportCommands(TFRMANAFORM &w, AppContext &ctx);

} // namespace ks
