/*
 * Turns any exception into message text and shows it as an error box under the program title;
 * GuardedApplication sends exceptions that escape event delivery down the same path.
 */
#include "platform/errorhandler.h"

#include "platform/errors.h"
#include "platform/maker.h"
#include "platform/services.h"

#include <QWidget>

namespace ks {

void showException(std::exception_ptr e, QWidget *parent)
{
    QString text;
    try {
        // Rethrowing reveals the type behind the exception_ptr. ks::Error is caught first so that
        // its QString text is used.
        std::rethrow_exception(e);
    } catch (const ks::Error &err) {
        text = err.message();
    } catch (const std::exception &err) {
        text = QString::fromUtf8(err.what());
    } catch (...) {
        text = QStringLiteral("Beklenmeyen bir hata oluştu.");
    }
    servicesOf(parent).messages().error(parent, text, maker::appTitle());
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        auto *widget = qobject_cast<QWidget *>(receiver);
        showException(std::current_exception(), widget ? widget->window() : nullptr);
        // The event counts as unhandled. The box goes on the receiver's top-level window, or has
        // no parent when the receiver is not a widget.
        return false;
    }
}

} // namespace ks
