#pragma once

#include "notefiles/commandid.h"

#include <optional>

namespace ks {

struct AppContext;
class TFRMANAFORM;
enum class ReportCommand;

// The command of a "Senet Yazdır" layout (by its print-routine code) and of a report.
std::optional<CommandId> noteLayoutCommand(int code);
CommandId reportCommandId(ReportCommand command);

// "Senet Yazdır": every layout runs the print routine with its code, then the preview.
void connectNotePrintCommands(TFRMANAFORM &w, AppContext &ctx);
// The nine reports of the "Rapor" menu (and its toolbar drop-down).
void connectReportCommands(TFRMANAFORM &w, AppContext &ctx);

} // namespace ks
