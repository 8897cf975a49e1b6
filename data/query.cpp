#include "data/query.h"

#include "data/fberror.h"
#include "data/statement.h"

namespace ks {

Query::Query(const QString &name, fb::Transaction *transaction, QObject *parent)
    : QObject(parent), m_transaction(transaction)
{
    setObjectName(name);
}

void Query::setParameter(const QString &name, const QVariant &value)
{
    m_params.insert(name.toUpper(), value);
}

void Query::execute()
{
    if (m_sql.isEmpty())
        throw fb::Error(QStringLiteral("%1: sorgu cümlesi yok.").arg(objectName()));
    fb::Statement st(m_transaction, m_sql);
    for (const QString &name : st.parameterNames()) {
        if (!m_params.contains(name))
            throw fb::Error(QStringLiteral("%1: \"%2\" parametresinin değeri verilmedi.")
                                .arg(objectName(), name));
        st.setParameter(name, m_params.value(name));
    }
    st.execute();
}

} // namespace ks
