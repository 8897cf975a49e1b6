#include "data/dbsettings.h"

#include "data/connection.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/paths.h"

namespace ks {

DbSettings DbSettings::load()
{
    const IniFile ini(settingsFile(QString::fromLatin1(kFile)));
    const QString section = QString::fromLatin1(kSection);
    DbSettings s;
    s.dataFolder = ini.read(section, QStringLiteral("Veri Tabanı Yol"));
    s.server = ini.read(section, QStringLiteral("Sunucu")).trimmed();
    s.password = ini.read(section, QStringLiteral("Sifre"), QString::fromLatin1(kDefaultPassword));
    if (s.password.isEmpty())
        s.password = QString::fromLatin1(kDefaultPassword);
    return s;
}

QString DbSettings::registryPath() const
{
    // On a server the path is the server's, so no local look-up.
    return server.isEmpty() ? resolveCaseInsensitive(dataFolder, QStringLiteral("FIRMA.FDB"))
                            : dataFolder + QStringLiteral("/FIRMA.FDB");
}

QString DbSettings::companyPath(const QString &dataYol) const
{
    if (!isBareFileName(dataYol))
        throw Error(QStringLiteral("Firmanın veri tabanı adı geçersiz: \"%1\".\nVeri tabanı adı "
                                   "klasör veya sürücü içermeyen bir dosya adı olmalıdır.")
                        .arg(dataYol));
    const QString name = dataYol + QStringLiteral(".Fdb");
    return server.isEmpty() ? resolveCaseInsensitive(dataFolder, name) : dataFolder + u'/' + name;
}

void DbSettings::apply(fb::Connection &connection, const QString &databasePath) const
{
    connection.setServer(server);
    connection.setUser(QStringLiteral("SYSDBA"));
    connection.setPassword(password);
    connection.setDatabaseName(databasePath);
}

} // namespace ks
