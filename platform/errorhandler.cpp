#include "platform/errorhandler.h"

#include "platform/errors.h"
#include "platform/messages.h"

namespace ks {

void showException(std::exception_ptr e, QWidget *parent)
{
    QString text;
    try {
        std::rethrow_exception(e);
    } catch (const ks::Error &err) {
        text = err.message();
    } catch (const std::exception &err) {
        text = QString::fromUtf8(err.what());
    } catch (...) {
        text = QStringLiteral("Beklenmeyen bir hata oluştu.");
    }
    messages().error(parent, text, QString::fromUtf8(kAppTitle));
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showException(std::current_exception());
        return false;
    }
}

} // namespace ks
