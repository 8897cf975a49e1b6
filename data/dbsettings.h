#pragma once

#include <QString>

namespace fb {
class Connection;
}

namespace ks {

// Where the databases are and how to reach them: Ayarlar/Db_Ayar.ini, section DB_YOL.
struct DbSettings
{
    static constexpr const char *kFile = "Db_Ayar.ini";
    static constexpr const char *kSection = "DB_YOL";
    static constexpr const char *kDefaultPassword = "quillbank";

    QString dataFolder; // "Veri Tabanı Yol"; empty when absent
    QString server;     // "Sunucu": host or host/port; empty means the embedded engine
    QString password;   // "Sifre": the server account's password

    static DbSettings load(); // reads the file afresh
    // FIRMA.FDB in the data folder. An empty data folder (or, for the embedded engine, a
    // relative one) is refused with a message naming the setting; it never means the
    // working folder.
    QString registryPath() const;
    // DATA_YOL + ".Fdb" in the data folder; a value that is not a bare file name is refused
    // with a clear message and never opened; so is an empty data folder, as above.
    QString companyPath(const QString &dataYol) const;
    // Server, account and file of a connection, not yet connected.
    void apply(fb::Connection &connection, const QString &databasePath) const;
};

} // namespace ks
