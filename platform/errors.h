#pragma once

#include <QString>
#include <stdexcept>

namespace ks {

// The one exception type for failures the user must be told about in words.
// The general error handler shows what() (UTF-8) or message() in a message box.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace ks
