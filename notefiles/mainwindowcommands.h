#pragma once

class QWidget;

namespace ks {

struct AppContext;
class TFRMANAFORM;

// Attaches the commands that live in other parts of the program (note printing, the plan
// window, backup, help) to the main window's menus and buttons.
void connectMainWindowCommands(TFRMANAFORM &window, AppContext &ctx);

// The main window for a signed-in company: created, its commands attached, shown, and the
// start-up windows opened under their switches. The sign-in calls this.
QWidget *openMainWindow(AppContext &ctx);

} // namespace ks
