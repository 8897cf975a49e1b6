#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QApplication;
class QWidget;

namespace ks {

struct Session;
class CredentialStore;
class Services;

struct ProgramStart
{
    // Creates and shows the main window for the signed-in company (and whatever follows
    // at once under the start-up switches); returns it. Required.
    std::function<QWidget *(Session &)> openMainWindow;
    // Creates the report data module after the two database modules;
    // the object returned is kept until the program ends. Optional.
    std::function<std::unique_ptr<QObject>(Session &)> createReportModule;
    // Handed to every window; null means the desktop's own.
    Services *services = nullptr;
    // Where the remembered password is kept; null means the desktop's credential store.
    CredentialStore *credentials = nullptr;
};

// The program's title, the Turkish texts of Qt's own dialogs. runProgram() calls it.
void initialiseApplication(QApplication &app);

// Runs the program: the data modules, the sign-in window, then the message loop for as
// long as the main window lives. Returns the exit code; 0 when the sign-in is cancelled.
int runProgram(QApplication &app, const ProgramStart &start);

} // namespace ks
