/*
 * Opens, creates and closes Firebird attachments through the master dispatcher. Each call builds a
 * DPB carrying user, password, UTF8 connection charset and UTF-8 file names, plus an
 * embedded-engine config when no server is named. Before any embedded attach or create,
 * prepareEmbeddedEngine moves the engine's lock and temp folders to a user-writable place, once
 * per process. Connection owns the attachment handle and a plain list of registered Transaction
 * pointers. On disconnect it emits aboutToDisconnect, ends every registered transaction, detaches,
 * then emits disconnected; client calls run inside guard with a Status.
 */
#include "data/connection.h"

#include "data/fbcore.h"
#include "data/transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

using namespace Firebird;

namespace fb {

namespace {

// Put in the DPB only when the server is empty, selecting the in-process engine provider instead
// of a remote server.
constexpr const char *kEmbeddedConfig = "Providers=Engine12";

// Every attach and create starts from this buffer. isc_dpb_utf8_filename matches the toUtf8
// conversion that callers apply to the connect string.
Handle<IXpbBuilder> newDpb(Status &st, const QString &server, const QString &user,
                           const QString &password)
{
    Handle dpb(util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
    dpb->insertString(&st, isc_dpb_user_name, user.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_password, password.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    dpb->insertInt(&st, isc_dpb_utf8_filename, 1);
    if (server.isEmpty())
        dpb->insertString(&st, isc_dpb_config, kEmbeddedConfig);
    return dpb;
}

// An existing path counts only if it is a writable directory. A missing path counts if its parent
// is writable, since it can still be created there; for example, an absent /tmp/firebird with a
// writable /tmp returns true.
bool writableDir(const QString &path)
{
    QFileInfo fi(path);
    return fi.exists() ? (fi.isDir() && fi.isWritable()) : QFileInfo(fi.path()).isWritable();
}

} // namespace

// The static flag is set before the checks, so later calls return at once whatever happened. A
// FIREBIRD_LOCK already in the environment is left alone. Otherwise the app cache location, or a
// folder under home when that is empty, gets lock and tmp subfolders, and both variables are
// exported.
void prepareEmbeddedEngine()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    if (writableDir(QStringLiteral("/tmp/firebird")))
        return;
    QString own = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (own.isEmpty())
        own = QDir::homePath() + QStringLiteral("/.cache/kavrin-senet");
    QDir().mkpath(own + QStringLiteral("/firebird-lock"));
    QDir().mkpath(own + QStringLiteral("/firebird-tmp"));
    qputenv("FIREBIRD_LOCK", (own + QStringLiteral("/firebird-lock")).toUtf8());
    qputenv("FIREBIRD_TMP", (own + QStringLiteral("/firebird-tmp")).toUtf8());
}

Connection::Connection(const QString &name, QObject *parent) : QObject(parent)
{
    setObjectName(name);
}

// disconnect can throw from detach. The reset still drops the handle, and the transactions left
// registered lose their back pointer so they no longer refer to this object.
Connection::~Connection()
{
    try {
        disconnect();
    } catch (...) {
        // A destructor never throws; the attachment is dropped below regardless.
    }
    m_attachment.reset();
    for (Transaction *t : m_transactions)
        t->m_connection = nullptr;
}

void Connection::setDatabaseName(const QString &path)
{
    m_database = path;
}

void Connection::setServer(const QString &server)
{
    // Trimming makes a whitespace-only server empty, so the embedded engine is selected.
    m_server = server.trimmed();
}

// For example, server "db/3050" and path "/data/x.fdb" give "db/3050:/data/x.fdb".
QString Connection::connectString(const QString &server, const QString &path)
{
    if (server.isEmpty())
        return path;
    return server + u':' + path;
}

QString Connection::connectString() const
{
    return connectString(m_server, m_database);
}

// Returns early when already attached, so connected fires once per attachment. If the attach
// throws, m_attachment stays empty and no signal is sent.
void Connection::connect()
{
    if (m_attachment)
        return;
    if (m_server.isEmpty())
        prepareEmbeddedEngine();
    guard([&] {
        Status st;
        const Handle dpb = newDpb(st, m_server, m_user, m_password);
        const Handle prov(master()->getDispatcher());
        m_attachment.reset(prov->attachDatabase(&st, connectString().toUtf8().constData(),
                                                dpb->getBufferLength(&st), dpb->getBuffer(&st)));
    });
    Q_EMIT connected();
}

void Connection::disconnect()
{
    if (!m_attachment)
        return;
    // The signal goes first so listeners can drop prepared statements while the attachment still
    // exists. Transactions end before the detach.
    Q_EMIT aboutToDisconnect();
    for (Transaction *t : m_transactions)
        t->endOnDisconnect();
    guard([&] { finish(m_attachment, [](IAttachment *a, auto *st) { a->detach(st); }); });
    Q_EMIT disconnected();
}

// Uses a short-lived attachment of its own, detached at once, with dialect 3, 8192-byte pages and
// a UTF8 default charset.
void Connection::createDatabase(const QString &path, const QString &server, const QString &user,
                                const QString &password)
{
    if (server.isEmpty())
        prepareEmbeddedEngine();
    guard([&] {
        Status st;
        const Handle dpb = newDpb(st, server, user, password);
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        dpb->insertInt(&st, isc_dpb_page_size, 8192);
        dpb->insertString(&st, isc_dpb_set_db_charset, "UTF8");
        const Handle prov(master()->getDispatcher());
        Handle att(prov->createDatabase(&st, connectString(server, path).toUtf8().constData(),
                                        dpb->getBufferLength(&st), dpb->getBuffer(&st)));
        finish(att, [](IAttachment *a, auto *s) { a->detach(s); });
    });
}

// Throws instead of returning null, so callers never have to check the result.
IAttachment *Connection::attachment() const
{
    if (!m_attachment)
        throw Error(QStringLiteral("Veri tabanı bağlantısı açık değil: %1").arg(objectName()));
    return m_attachment.get();
}

// Runs in its own transaction with SQL dialect 3 and commits it. This is independent of any
// registered Transaction.
void Connection::executeImmediate(const QString &sql)
{
    guard([&] {
        Status st;
        // Dropped without a commit (a failed statement), the transaction rolls back.
        Handle tra(attachment()->startTransaction(&st, 0, nullptr));
        attachment()->execute(&st, tra.get(), 0, sql.toUtf8().constData(), 3, nullptr, nullptr,
                              nullptr, nullptr);
        finish(tra, [](ITransaction *t, auto *s) { t->commit(s); });
    });
}

void Connection::addTransaction(Transaction *t)
{
    m_transactions.push_back(t);
}

// Erases every occurrence of the pointer; a pointer that is not in the list changes nothing.
void Connection::removeTransaction(Transaction *t)
{
    m_transactions.erase(std::remove(m_transactions.begin(), m_transactions.end(), t),
                         m_transactions.end());
}

} // namespace fb
