#include "data/backupservice.h"

#include "data/connection.h"
#include "data/fbcore.h"

#include <QCoreApplication>
#include <QStringList>

using namespace Firebird;

namespace fb {

namespace {

constexpr const char *kEmbeddedConfig = "Providers=Engine12";

// Releases the service handle on every path; detaches when it can.
class ServiceHandle
{
public:
    explicit ServiceHandle(IService *s) : m_service(s) {}
    ~ServiceHandle()
    {
        if (!m_service)
            return;
        try {
            Status st;
            m_service->detach(&st);
            m_service = nullptr;
        } catch (...) {
            releaseQuietly(m_service);
        }
    }
    ServiceHandle(const ServiceHandle &) = delete;
    ServiceHandle &operator=(const ServiceHandle &) = delete;
    IService *operator->() const { return m_service; }

private:
    IService *m_service;
};

IService *attach(const BackupRequest &r)
{
    Status st;
    IXpbBuilder *spb = util()->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
    IProvider *prov = master()->getDispatcher();
    IService *svc = nullptr;
    try {
        spb->insertString(&st, isc_spb_user_name, r.user.toUtf8().constData());
        spb->insertString(&st, isc_spb_password, r.password.toUtf8().constData());
        spb->insertTag(&st, isc_spb_utf8_filename);
        if (r.server.isEmpty())
            spb->insertString(&st, isc_spb_config, kEmbeddedConfig);
        svc = prov->attachServiceManager(&st, serviceManagerName(r.server).toUtf8().constData(),
                                         spb->getBufferLength(&st), spb->getBuffer(&st));
    } catch (...) {
        spb->dispose();
        prov->release();
        throw;
    }
    spb->dispose();
    prov->release();
    return svc;
}

void start(ServiceHandle &svc, const BackupRequest &r)
{
    Status st;
    IXpbBuilder *spb = util()->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0);
    try {
        spb->insertTag(&st, isc_action_svc_backup);
        spb->insertString(&st, isc_spb_dbname, r.database.toUtf8().constData());
        spb->insertString(&st, isc_spb_bkp_file, r.backupFile.toUtf8().constData());
        spb->insertTag(&st, isc_spb_verbose);
        svc->start(&st, spb->getBufferLength(&st), spb->getBuffer(&st));
    } catch (...) {
        spb->dispose();
        throw;
    }
    spb->dispose();
}

// One isc_info_svc_line answer: the line, or nothing once the output has ended.
bool nextLine(ServiceHandle &svc, QString &line)
{
    static const unsigned char items[] = {isc_info_svc_line};
    unsigned char buffer[4096];
    Status st;
    svc->query(&st, 0, nullptr, sizeof items, items, sizeof buffer, buffer);
    const unsigned char *p = buffer;
    const unsigned char *end = buffer + sizeof buffer;
    while (p < end && *p != isc_info_end) {
        const unsigned char item = *p++;
        if (item == isc_info_truncated)
            break;
        if (end - p < 2)
            break;
        const unsigned len = unsigned(p[0]) | (unsigned(p[1]) << 8);
        p += 2;
        if (len > unsigned(end - p))
            break;
        if (item == isc_info_svc_line) {
            if (len == 0)
                return false;
            line = QString::fromUtf8(reinterpret_cast<const char *>(p), int(len));
            return true;
        }
        p += len;
    }
    // An answer without a line item (the service is still busy): ask again.
    line.clear();
    return true;
}

} // namespace

QString serviceManagerName(const QString &server)
{
    const QString trimmed = server.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("service_mgr")
                             : trimmed + QStringLiteral(":service_mgr");
}

void runBackup(const BackupRequest &request, const std::function<void(const QString &)> &onLine)
{
    if (request.server.isEmpty())
        prepareEmbeddedEngine();
    guard([&] {
        ServiceHandle svc(attach(request));
        start(svc, request);
        QString line;
        while (nextLine(svc, line)) {
            if (!line.isNull() && onLine)
                onLine(line);
            if (QCoreApplication::instance())
                QCoreApplication::processEvents();
        }
    });
}

} // namespace fb
