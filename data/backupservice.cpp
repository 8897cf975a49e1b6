/*
 * Runs a Firebird backup through the service manager and hands each line of its verbose output to
 * a callback. attach signs in to the local or a named server's service manager, start asks it to
 * back up the database into the backup file, and nextLine is then polled until the service reports
 * the end of its output. The service is detached afterwards.
 */
#include "data/backupservice.h"

#include "data/connection.h"
#include "data/fbcore.h"

#include <QCoreApplication>
#include <QStringList>

using namespace Firebird;

namespace fb {

namespace {

// Added to the attach block only when no server is named, which selects the embedded engine.
constexpr const char *kEmbeddedConfig = "Providers=Engine12";

Handle<IService> attach(const BackupRequest &r)
{
    Status st;
    const Handle spb(util()->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0));
    spb->insertString(&st, isc_spb_user_name, r.user.toUtf8().constData());
    spb->insertString(&st, isc_spb_password, r.password.toUtf8().constData());
    spb->insertTag(&st, isc_spb_utf8_filename);
    if (r.server.isEmpty())
        spb->insertString(&st, isc_spb_config, kEmbeddedConfig);
    const Handle prov(master()->getDispatcher());
    return Handle(prov->attachServiceManager(&st, serviceManagerName(r.server).toUtf8().constData(),
                                             spb->getBufferLength(&st), spb->getBuffer(&st)));
}

void start(IService *svc, const BackupRequest &r)
{
    Status st;
    const Handle spb(util()->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0));
    spb->insertTag(&st, isc_action_svc_backup);
    spb->insertString(&st, isc_spb_dbname, r.database.toUtf8().constData());
    spb->insertString(&st, isc_spb_bkp_file, r.backupFile.toUtf8().constData());
    spb->insertTag(&st, isc_spb_verbose);
    svc->start(&st, spb->getBufferLength(&st), spb->getBuffer(&st));
}

// One isc_info_svc_line answer: the line, or nothing once the output has ended.
bool nextLine(IService *svc, QString &line)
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
        // Each item is a tag byte followed by a two-byte little-endian length, so bytes 0x05 0x00
        // give a length of 5.
        const unsigned len = unsigned(p[0]) | (unsigned(p[1]) << 8);
        p += 2;
        if (len > unsigned(end - p))
            break;
        if (item == isc_info_svc_line) {
            // A zero-length line is how the service signals that its output has ended.
            if (len == 0)
                return false;
            line = QString::fromUtf8(reinterpret_cast<const char *>(p), int(len));
            return true;
        }
        p += len;
    }
    // An answer without a line item (the service is still busy): ask again.
    line.clear();
    // The cleared string is null, so runBackup passes nothing to onLine for this round.
    return true;
}

} // namespace

QString serviceManagerName(const QString &server)
{
    const QString trimmed = server.trimmed();
    // " srv " gives "srv:service_mgr"; an empty or blank server gives the local "service_mgr".
    return trimmed.isEmpty() ? QStringLiteral("service_mgr")
                             : trimmed + QStringLiteral(":service_mgr");
}

void runBackup(const BackupRequest &request, const std::function<void(const QString &)> &onLine)
{
    if (request.server.isEmpty())
        prepareEmbeddedEngine();
    guard([&] {
        // On a failure the owner lets go of the service, which ends its attachment too.
        Handle svc = attach(request);
        start(svc.get(), request);
        QString line;
        while (nextLine(svc.get(), line)) {
            if (!line.isNull() && onLine)
                onLine(line);
            // Lets a running application repaint and handle input between lines; without an
            // application instance this step is skipped.
            if (QCoreApplication::instance())
                QCoreApplication::processEvents();
        }
        // The backup is done; a failing detach is not worth reporting.
        finishQuietly(svc, [](IService *s, auto *st) { s->detach(st); });
    });
}

} // namespace fb
