#pragma once

#include "platform/errors.h"

#include <QString>

namespace fb {

// A database failure: the server's own text plus the codes callers classify by.
class Error : public ks::Error
{
public:
    enum class Kind {
        Other,
        LockConflict,
        UniqueViolation,
        ForeignKey,
        ConnectionLost,
        Truncation
    };

    Error(const QString &serverText, int sqlCode, long gdsCode, const QString &sqlState);
    // A failure found on our side (a bad parameter value, an unknown field): no server codes.
    explicit Error(const QString &text);

    const QString &serverText() const { return message(); }
    int sqlCode() const { return m_sqlCode; }
    long gdsCode() const { return m_gdsCode; }
    const QString &sqlState() const { return m_sqlState; }
    Kind kind() const;
    // The server's text preceded by a Turkish sentence for the kinds a user can act on.
    QString userText() const;

private:
    int m_sqlCode = 0;
    long m_gdsCode = 0;
    QString m_sqlState;
};

} // namespace fb
