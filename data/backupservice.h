#pragma once

#include <QString>
#include <functional>

namespace fb {

// What one backup run needs: where the server is, the account, the database and the file.
struct BackupRequest
{
    QString server; // "host" or "host/port"; empty means the embedded engine
    QString user = QStringLiteral("SYSDBA");
    QString password;
    QString database;   // the path the connection uses
    QString backupFile; // written by the server (or the embedded engine)
};

// Runs a verbose backup through the service manager. Each output line goes to onLine as
// it arrives, and pending events are processed between lines so a window stays live.
// Failures (attach, start, or the service's own report) throw fb::Error with the server's text.
void runBackup(const BackupRequest &request, const std::function<void(const QString &)> &onLine);

// The service manager's name for a server ("service_mgr" or "host:service_mgr").
QString serviceManagerName(const QString &server);

} // namespace fb
