#pragma once

#include "data/fbhandle.h"

#include <QObject>
#include <QString>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
} // namespace Firebird

namespace fb {

class Transaction;

// One attachment to one database. Transactions are registered with it; closing the
// connection ends each active transaction by its time-out action, which commits.
class Connection : public QObject
{
    Q_OBJECT
public:
    explicit Connection(const QString &name, QObject *parent = nullptr);
    ~Connection() override;

    void setDatabaseName(const QString &path);
    const QString &databaseName() const { return m_database; }
    // "host" or "host/port" of a Firebird server; empty means the embedded engine.
    void setServer(const QString &server);
    const QString &server() const { return m_server; }
    void setUser(const QString &user) { m_user = user; }
    void setPassword(const QString &password) { m_password = password; }
    const QString &user() const { return m_user; }
    const QString &password() const { return m_password; }

    void connect();
    void disconnect();
    bool isConnected() const { return bool(m_attachment); }

    // The string handed to the client library: "host/port:path" or the path alone.
    QString connectString() const;
    static QString connectString(const QString &server, const QString &path);

    // A new empty database (dialect 3, UTF8 by default); the file must not exist.
    static void createDatabase(const QString &path, const QString &server, const QString &user,
                               const QString &password);

    Firebird::IAttachment *attachment() const;
    const std::vector<Transaction *> &transactions() const { return m_transactions; }

    // Statements executed outside any dataset, in a transaction of their own.
    void executeImmediate(const QString &sql);

Q_SIGNALS:
    void connected();
    void aboutToDisconnect();
    void disconnected();

private:
    friend class Transaction;
    void addTransaction(Transaction *t);
    void removeTransaction(Transaction *t);

    QString m_database;
    QString m_server;
    QString m_user = QStringLiteral("SYSDBA");
    QString m_password;
    Handle<Firebird::IAttachment> m_attachment;
    std::vector<Transaction *> m_transactions;
};

// Before the embedded engine first starts: a user who cannot write the default lock folder
// gets folders of their own.
void prepareEmbeddedEngine();

} // namespace fb
