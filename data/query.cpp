/*
 * Runs one statement that returns no result set on a transaction. The statement is prepared on the
 * first execute and kept until the text changes or the connection announces it is disconnecting.
 * Parameters are stored by upper-cased name, and execute binds each name the statement asks for
 * and refuses to run when any of them has no value.
 */
#include "data/query.h"

#include "data/connection.h"
#include "data/fberror.h"
#include "data/statement.h"
#include "data/transaction.h"

namespace ks {

Query::Query(const QString &name, fb::Transaction *transaction, QObject *parent)
    : QObject(parent), m_transaction(transaction)
{
    setObjectName(name);
    // The prepared statement is dropped before the connection goes, so it is never held past its
    // attachment.
    if (fb::Connection *c = transaction ? transaction->connection() : nullptr)
        connect(c, &fb::Connection::aboutToDisconnect, this, [this] { m_stmt.reset(); });
}

Query::~Query() = default;

void Query::setSql(const QString &sql)
{
    if (sql == m_sql)
        return;
    m_sql = sql;
    m_stmt.reset();
}

void Query::setParameter(const QString &name, const QVariant &value)
{
    // Upper-casing makes names given in any case land under one key.
    m_params.insert(name.toUpper(), value);
}

void Query::execute()
{
    if (m_sql.isEmpty())
        throw fb::Error(QStringLiteral("%1: sorgu cümlesi yok.").arg(objectName()));
    if (!m_stmt)
        m_stmt = std::make_unique<fb::Statement>(m_transaction, m_sql);
    fb::Statement &st = *m_stmt;
    // Cleared before binding, so a failed bind or execute leaves 0 and not the previous count.
    m_rowsAffected = 0;
    for (const QString &name : st.parameterNames()) {
        if (!m_params.contains(name))
            throw fb::Error(QStringLiteral("%1: \"%2\" parametresinin değeri verilmedi.")
                                .arg(objectName(), name));
        st.setParameter(name, m_params.value(name));
    }
    st.execute();
    m_rowsAffected = st.affectedRecords();
}

} // namespace ks
