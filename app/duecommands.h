#pragma once

class QWidget;

namespace ks {

struct AppContext;
class TFRMANAFORM;

// The due-notes window with the program's list grid (filter row narrowing the list itself,
// count and sum footers, "Excel'e Aktar"), shown modally.
void openDueNotesWindow(AppContext &ctx, QWidget *parent);

// "Uyarılar" (dxBarLargeButton6) opens the due-notes window.
void connectDueCommands(TFRMANAFORM &w, AppContext &ctx);

} // namespace ks
