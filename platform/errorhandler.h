#pragma once

#include <QApplication>
#include <exception>
#include <utility>

class QWidget;

namespace ks {

// The general error handler: shows what escaped a command in a message box with its text
// (for database errors the server's text) and lets the program run on.
void showException(std::exception_ptr e, QWidget *parent = nullptr);

// Runs a command; an exception abandons it at the failing step and is shown.
// Returns false when the command was abandoned.
template <typename F> bool runGuarded(QWidget *parent, F &&command)
{
    try {
        std::forward<F>(command)();
        return true;
    } catch (...) {
        showException(std::current_exception(), parent);
        return false;
    }
}

// Catches what escapes an event handler anywhere in the program.
class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace ks
