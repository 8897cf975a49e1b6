#pragma once

class QWidget;

namespace ks {

struct AppContext;
class TFRMANAFORM;

// Attaches every command that lives in another part of the program (note printing, reports,
// the plan window, the registry and definitions windows, the calculators, backup, help) to
// the main window's menus and buttons.
void connectMainWindowCommands(TFRMANAFORM &window, AppContext &ctx);

// The main window for a signed-in company: created, its commands attached, shown, and the
// start-up windows opened under their switches. The sign-in calls this.
QWidget *openMainWindow(AppContext &ctx);

} // namespace ks
