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

constexpr const char *kEmbeddedConfig = "Providers=Engine12";

IXpbBuilder *newDpb(Status &st, const QString &server, const QString &user,
                    const QString &password)
{
    IXpbBuilder *dpb = util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, user.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_password, password.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    dpb->insertInt(&st, isc_dpb_utf8_filename, 1);
    if (server.isEmpty())
        dpb->insertString(&st, isc_dpb_config, kEmbeddedConfig);
    return dpb;
}

bool writableDir(const QString &path)
{
    QFileInfo fi(path);
    return fi.exists() ? (fi.isDir() && fi.isWritable()) : QFileInfo(fi.path()).isWritable();
}

} // namespace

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

Connection::~Connection()
{
    try {
        disconnect();
    } catch (...) {
        // A destructor never throws; the attachment is dropped below regardless.
    }
    releaseQuietly(m_attachment);
    for (Transaction *t : m_transactions)
        t->m_connection = nullptr;
}

void Connection::setDatabaseName(const QString &path)
{
    m_database = path;
}

void Connection::setServer(const QString &server)
{
    m_server = server.trimmed();
}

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

void Connection::connect()
{
    if (m_attachment)
        return;
    if (m_server.isEmpty())
        prepareEmbeddedEngine();
    guard([&] {
        Status st;
        IXpbBuilder *dpb = newDpb(st, m_server, m_user, m_password);
        IProvider *prov = master()->getDispatcher();
        try {
            m_attachment = prov->attachDatabase(&st, connectString().toUtf8().constData(),
                                                dpb->getBufferLength(&st), dpb->getBuffer(&st));
        } catch (...) {
            dpb->dispose();
            prov->release();
            throw;
        }
        dpb->dispose();
        prov->release();
    });
    Q_EMIT connected();
}

void Connection::disconnect()
{
    if (!m_attachment)
        return;
    Q_EMIT aboutToDisconnect();
    for (Transaction *t : m_transactions)
        t->endOnDisconnect();
    guard([&] {
        Status st;
        m_attachment->detach(&st);
        m_attachment = nullptr;
    });
    Q_EMIT disconnected();
}

void Connection::createDatabase(const QString &path, const QString &server, const QString &user,
                                const QString &password)
{
    if (server.isEmpty())
        prepareEmbeddedEngine();
    guard([&] {
        Status st;
        IXpbBuilder *dpb = newDpb(st, server, user, password);
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        dpb->insertInt(&st, isc_dpb_page_size, 8192);
        dpb->insertString(&st, isc_dpb_set_db_charset, "UTF8");
        IProvider *prov = master()->getDispatcher();
        IAttachment *att = nullptr;
        try {
            att = prov->createDatabase(&st, connectString(server, path).toUtf8().constData(),
                                       dpb->getBufferLength(&st), dpb->getBuffer(&st));
            att->detach(&st);
        } catch (...) {
            if (att)
                att->release();
            dpb->dispose();
            prov->release();
            throw;
        }
        dpb->dispose();
        prov->release();
    });
}

IAttachment *Connection::attachment() const
{
    if (!m_attachment)
        throw Error(QStringLiteral("Veri tabanı bağlantısı açık değil: %1").arg(objectName()));
    return m_attachment;
}

void Connection::executeImmediate(const QString &sql)
{
    guard([&] {
        Status st;
        ITransaction *tra = attachment()->startTransaction(&st, 0, nullptr);
        try {
            attachment()->execute(&st, tra, 0, sql.toUtf8().constData(), 3, nullptr, nullptr,
                                  nullptr, nullptr);
            tra->commit(&st);
        } catch (...) {
            tra->release();
            throw;
        }
    });
}

void Connection::addTransaction(Transaction *t)
{
    m_transactions.push_back(t);
}

void Connection::removeTransaction(Transaction *t)
{
    m_transactions.erase(std::remove(m_transactions.begin(), m_transactions.end(), t),
                         m_transactions.end());
}

} // namespace fb
