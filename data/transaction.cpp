/*
 * Wraps one Firebird transaction that handle() starts on demand from the stored parameter buffer,
 * and registers with its connection for its whole life. Commit and rollback end the handle, while
 * the retaining variants keep it. Each successful end clears the pending-writes flag, bumps the
 * generation and emits a signal.
 */
#include "data/transaction.h"

#include "data/connection.h"
#include "data/fbcore.h"

using namespace Firebird;

namespace fb {

Transaction::Transaction(const QString &name, Connection *connection, QObject *parent)
    : QObject(parent),
      m_connection(connection), m_tpb{isc_tpb_version3, isc_tpb_write, isc_tpb_nowait,
                                      isc_tpb_read_committed, isc_tpb_rec_version}
{
    setObjectName(name);
    m_connection->addTransaction(this);
}

Transaction::~Transaction()
{
    // Errors are swallowed because a destructor must not throw. releaseHandle then drops whatever
    // handle a failed commit left.
    if (m_handle) {
        // Only reached when the connection outlives us with work pending: keep it, as closing does.
        try {
            commit();
        } catch (...) {
        }
        releaseHandle();
    }
    if (m_connection)
        m_connection->removeTransaction(this);
}

ITransaction *Transaction::handle()
{
    if (!m_handle) {
        // Without a connection nothing can be started, so asking for a handle throws.
        if (!m_connection)
            throw Error(QStringLiteral("%1: bağlantı yok.").arg(objectName()));
        IAttachment *att = m_connection->attachment();
        guard([&] {
            Status st;
            m_handle.reset(
                att->startTransaction(&st, static_cast<unsigned>(m_tpb.size()), m_tpb.data()));
        });
    }
    return m_handle.get();
}

void Transaction::commit()
{
    if (!m_handle)
        return;
    // The flags and the signal follow the guarded call. A commit that throws leaves pending writes
    // and the generation unchanged.
    guard([&] { finish(m_handle, [](ITransaction *t, auto *st) { t->commit(st); }); });
    m_pendingWrites = false;
    ++m_generation;
    Q_EMIT committed();
}

void Transaction::rollback()
{
    if (!m_handle)
        return;
    guard([&] { finish(m_handle, [](ITransaction *t, auto *st) { t->rollback(st); }); });
    m_pendingWrites = false;
    ++m_generation;
    Q_EMIT rolledBack();
}

void Transaction::commitRetaining()
{
    // Even with no handle, the generation is bumped and committed() is emitted.
    if (m_handle)
        guard([&] {
            Status st;
            m_handle->commitRetaining(&st);
        });
    m_pendingWrites = false;
    ++m_generation;
    Q_EMIT committed();
}

void Transaction::rollbackRetaining()
{
    if (m_handle)
        guard([&] {
            Status st;
            m_handle->rollbackRetaining(&st);
        });
    m_pendingWrites = false;
    ++m_generation;
    Q_EMIT rolledBack();
}

void Transaction::endOnDisconnect()
{
    if (m_handle)
        commit();
}

void Transaction::releaseHandle()
{
    // Drops the handle without committing or rolling back.
    m_handle.reset();
    m_pendingWrites = false;
}

} // namespace fb
