/*
 * Reads the database settings from the ini file and turns them into database paths and connection
 * parameters. load reads the file afresh on each call. registryPath and companyPath check the data
 * folder before building a path. apply copies server, account, password and path onto a connection
 * without connecting. Without a server, the file is looked up in the local folder ignoring case;
 * with one, the folder belongs to the server and is joined as text.
 */
#include "data/dbsettings.h"

#include "data/connection.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/paths.h"

#include <QDir>

namespace ks {

namespace {

// The data folder is never guessed: an empty one does not mean the working folder, and a
// relative one would depend on where the program was started from.
void checkDataFolder(const DbSettings &s, const QString &fileName)
{
    // Names the file and section of the setting, so either message tells the user exactly which
    // value to change.
    const QString where =
        QStringLiteral("\"%1\" dosyasının [%2] bölümündeki \"Veri Tabanı Yol\"")
            .arg(QDir::toNativeSeparators(settingsFile(QString::fromLatin1(DbSettings::kFile))),
                 QString::fromLatin1(DbSettings::kSection));
    if (s.dataFolder.trimmed().isEmpty())
        throw Error(QStringLiteral("Veri tabanı klasörü belirtilmemiş: %1 değeri boş ya da yok.\n"
                                   "\"\\%2\" açılamadı. Bu değere veri klasörünün tam yolunu "
                                   "yazın ya da veri klasörünü kavrin-senet-setup ile kurun.")
                        .arg(where, fileName));
    // A relative folder is accepted only when a server is set, because the path is then
    // interpreted by the server and not by this process.
    if (s.server.isEmpty() && QDir::isRelativePath(s.dataFolder))
        throw Error(QStringLiteral("Veri tabanı klasörü tam yol olarak verilmelidir: %1 değeri "
                                   "\"%2\".\n\"%3\" açılamadı.")
                        .arg(where, s.dataFolder, fileName));
}

} // namespace

DbSettings DbSettings::load()
{
    const IniFile ini(settingsFile(QString::fromLatin1(kFile)));
    const QString section = QString::fromLatin1(kSection);
    DbSettings s;
    s.dataFolder = ini.read(section, QStringLiteral("Veri Tabanı Yol"));
    // The server name is trimmed, so a value of only spaces means the embedded engine; the data
    // folder is kept as read and only tested trimmed.
    s.server = ini.read(section, QStringLiteral("Sunucu")).trimmed();
    // An empty value is treated like a missing one and falls back to the default password.
    s.password = ini.read(section, QStringLiteral("Sifre"), QString::fromLatin1(kDefaultPassword));
    if (s.password.isEmpty())
        s.password = QString::fromLatin1(kDefaultPassword);
    return s;
}

QString DbSettings::registryPath() const
{
    checkDataFolder(*this, QStringLiteral("FIRMA.FDB"));
    // On a server the path is the server's, so no local look-up.
    return server.isEmpty() ? resolveCaseInsensitive(dataFolder, QStringLiteral("FIRMA.FDB"))
                            : dataFolder + QStringLiteral("/FIRMA.FDB");
}

QString DbSettings::companyPath(const QString &dataYol) const
{
    // The bare-name check comes first, so a value holding a folder or a drive never reaches path
    // building.
    if (!isBareFileName(dataYol))
        throw Error(QStringLiteral("Firmanın veri tabanı adı geçersiz: \"%1\".\nVeri tabanı adı "
                                   "klasör veya sürücü içermeyen bir dosya adı olmalıdır.")
                        .arg(dataYol));
    // For example "ABC" becomes "ABC.Fdb" in the data folder.
    const QString name = dataYol + QStringLiteral(".Fdb");
    checkDataFolder(*this, name);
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
