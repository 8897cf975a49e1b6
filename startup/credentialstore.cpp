/*
 * Keeps secrets in the desktop credential store through QtKeychain, or in memory. Each keychain
 * call creates a job for the service and key and connects a handler that copies the outcome into a
 * local variable. It then runs finishes(), which waits in a local event loop without user input
 * until the job ends or the time-out fires. On a time-out the handler is disconnected before the
 * call returns, because it refers to locals that no longer exist afterwards. MemoryCredentialStore
 * answers the same calls from a hash and acts as an absent store while it is unavailable.
 */
#include "startup/credentialstore.h"

#include "platform/paths.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <qt6keychain/keychain.h>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// Starts the job and waits for it to finish or for the time-out. A job still running
// afterwards deletes itself when it ends; nothing here refers to it any more.
bool finishes(QKeychain::Job *job, int timeoutMs)
{
    // The connection and the timer both use the loop as context, so neither fires after the loop
    // is destroyed. If the job already finished inside start(), the loop is not entered.
    bool finished = false;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->setAutoDelete(true);
    job->start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished;
}

} // namespace

// The settings path is made absolute and cleaned, so different spellings of the same folder give
// the same key.
QString rememberedPasswordKey()
{
    // One entry per installation: the settings folder tells installations apart.
    return u"Acilis/SIFRE@"_s + QDir::cleanPath(QFileInfo(settingsDir()).absoluteFilePath());
}

KeychainCredentialStore::KeychainCredentialStore(QString service, int timeoutMs)
    : m_service(std::move(service)), m_timeoutMs(timeoutMs)
{
}

CredentialStore::Lookup KeychainCredentialStore::lookup(const QString &key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    Lookup result;
    // Errors other than NoError and EntryNotFound leave the state at NoStore.
    QObject::connect(job, &QKeychain::Job::finished, job, [&result](QKeychain::Job *j) {
        if (j->error() == QKeychain::NoError) {
            result.state = Lookup::Found;
            result.secret = static_cast<QKeychain::ReadPasswordJob *>(j)->textData();
        } else if (j->error() == QKeychain::EntryNotFound) {
            result.state = Lookup::Missing;
        }
    });
    // After a time-out the job may still finish later; the lambda must not outlive result.
    if (!finishes(job, m_timeoutMs)) {
        QObject::disconnect(job, &QKeychain::Job::finished, job, nullptr);
        // A time-out returns the default Lookup, whose state is NoStore.
        return {};
    }
    return result;
}

bool KeychainCredentialStore::write(const QString &key, const QString &secret)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(secret);
    bool ok = false;
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [&ok](QKeychain::Job *j) { ok = j->error() == QKeychain::NoError; });
    if (!finishes(job, m_timeoutMs)) {
        QObject::disconnect(job, &QKeychain::Job::finished, job, nullptr);
        return false;
    }
    return ok;
}

bool KeychainCredentialStore::remove(const QString &key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    bool ok = false;
    QObject::connect(job, &QKeychain::Job::finished, job, [&ok](QKeychain::Job *j) {
        // Deleting an entry that does not exist counts as success.
        ok = j->error() == QKeychain::NoError || j->error() == QKeychain::EntryNotFound;
    });
    if (!finishes(job, m_timeoutMs)) {
        QObject::disconnect(job, &QKeychain::Job::finished, job, nullptr);
        return false;
    }
    return ok;
}

CredentialStore::Lookup MemoryCredentialStore::lookup(const QString &key)
{
    // While unavailable, every call answers like a store that does not respond: NoStore, or false.
    if (!m_available)
        return {};
    if (!m_entries.contains(key))
        return {Lookup::Missing, {}};
    return {Lookup::Found, m_entries.value(key)};
}

bool MemoryCredentialStore::write(const QString &key, const QString &secret)
{
    if (!m_available)
        return false;
    m_entries.insert(key, secret);
    return true;
}

bool MemoryCredentialStore::remove(const QString &key)
{
    if (!m_available)
        return false;
    // Removing a key that is not there still succeeds, as with the keychain store.
    m_entries.remove(key);
    return true;
}

} // namespace ks
