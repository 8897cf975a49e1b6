#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

namespace fb {
class Transaction;
class Statement;
} // namespace fb

namespace ks {

// A statement without a result set kept open: set its text and parameters, execute. The text
// is prepared once and reused until it changes or the connection closes.
class Query : public QObject
{
    Q_OBJECT
public:
    Query(const QString &name, fb::Transaction *transaction, QObject *parent = nullptr);
    ~Query() override;
    void setSql(const QString &sql);
    const QString &sql() const { return m_sql; }
    void setParameter(const QString &name, const QVariant &value);
    void clearParameters() { m_params.clear(); }
    void execute();
    // Rows inserted, updated or deleted by the last execute; 0 before any.
    quint64 rowsAffected() const { return m_rowsAffected; }
    fb::Transaction *transaction() const { return m_transaction; }

private:
    fb::Transaction *m_transaction;
    QString m_sql;
    QHash<QString, QVariant> m_params;
    std::unique_ptr<fb::Statement> m_stmt;
    quint64 m_rowsAffected = 0;
};

} // namespace ks
