#pragma once

#include "data/fbhandle.h"

#include <QObject>
#include <QString>
#include <vector>

namespace Firebird {
class ITransaction;
}

namespace fb {

class Connection;

// Started lazily on first use with its parameters. Retaining commit and rollback keep the
// context so open datasets stay open and positioned.
class Transaction : public QObject
{
    Q_OBJECT
public:
    // write, nowait, rec_version, read_committed: every transaction of the program uses these.
    Transaction(const QString &name, Connection *connection, QObject *parent = nullptr);
    ~Transaction() override;

    Connection *connection() const { return m_connection; }
    void setParameters(std::vector<unsigned char> tpb) { m_tpb = std::move(tpb); }

    bool isActive() const { return bool(m_handle); }
    Firebird::ITransaction *handle(); // starts the transaction when none is active

    void commit();
    void rollback();
    void commitRetaining();
    void rollbackRetaining();

    // Unit-of-work counter: bumps on every commit or rollback, so readers can tell.
    quint64 generation() const { return m_generation; }

    // Whether a statement that may change data (anything but a select) ran since the last
    // commit or rollback: work that a commit would keep and a rollback would discard.
    bool hasPendingWrites() const { return m_pendingWrites; }
    void noteWrite() { m_pendingWrites = true; }

Q_SIGNALS:
    void committed();
    void rolledBack();

private:
    friend class Connection;
    void endOnDisconnect(); // commit, as the time-out action does
    void releaseHandle();

    Connection *m_connection;
    std::vector<unsigned char> m_tpb;
    Handle<Firebird::ITransaction> m_handle;
    quint64 m_generation = 0;
    bool m_pendingWrites = false;
};

} // namespace fb
