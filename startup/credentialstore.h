#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace ks {

// Where the remembered sign-in password is kept: the desktop's credential store, never the
// settings file. Every call returns in bounded time; a store that does not answer counts
// as absent.
class CredentialStore
{
public:
    // What a look-up found.
    struct Lookup
    {
        enum State {
            Found,   // the secret is kept under the key
            Missing, // the store answered: nothing under the key
            NoStore, // no store answered (none on this desktop, refused, timed out)
        };
        State state = NoStore;
        QString secret;
    };

    virtual ~CredentialStore() = default;
    virtual Lookup lookup(const QString &key) = 0;
    // The secret kept under key; nothing when there is none or no store answered.
    std::optional<QString> read(const QString &key)
    {
        Lookup found = lookup(key);
        if (found.state != Lookup::Found)
            return std::nullopt;
        return std::move(found.secret);
    }
    // True when the store has kept it.
    virtual bool write(const QString &key, const QString &secret) = 0;
    // True when the entry is gone (or was never there).
    virtual bool remove(const QString &key) = 0;
};

// The key of the remembered password of this installation's Acilis.ini.
QString rememberedPasswordKey();

// The desktop's store (Secret Service, KWallet, Keychain, Windows credentials) through
// QtKeychain. Its jobs are asynchronous; each call waits for its job in a local event
// loop that takes no user input, for at most timeoutMs.
class KeychainCredentialStore : public CredentialStore
{
public:
    explicit KeychainCredentialStore(QString service = QStringLiteral("Kavrin Senet"),
                                     int timeoutMs = 3000);
    Lookup lookup(const QString &key) override;
    bool write(const QString &key, const QString &secret) override;
    bool remove(const QString &key) override;

private:
    QString m_service;
    int m_timeoutMs;
};

// For tests and for desktops without a store: entries in memory. When unavailable it
// behaves like a store that does not answer.
class MemoryCredentialStore : public CredentialStore
{
public:
    explicit MemoryCredentialStore(bool available = true) : m_available(available) {}
    Lookup lookup(const QString &key) override;
    bool write(const QString &key, const QString &secret) override;
    bool remove(const QString &key) override;

    void setAvailable(bool available) { m_available = available; }
    const QHash<QString, QString> &entries() const { return m_entries; }

private:
    bool m_available;
    QHash<QString, QString> m_entries;
};

} // namespace ks
