#pragma once

#include <QDate>
#include <QString>

namespace fb {
class Connection;
}

namespace ks::setup {

struct Options
{
    QString dataDir; // absolute folder for FIRMA.FDB and the companies
    QString company = QStringLiteral("DEMO");
    QString user = QStringLiteral("admin");
    QString password;  // empty: one is generated
    int demoNotes = 0; // 0: an empty company
    QDate today = QDate::currentDate();
    QString sqlDir; // folder holding firma.sql and data.sql
};

struct Result
{
    QString registryPath;
    QString companyPath;
    QString dataYol;
    QString password; // as given or generated
};

// Creates FIRMA.FDB, Bos_Data/DATA.FDB and one company database (a copy of the empty one,
// named yyyy_HH_mm_ss like the company window names them) with one company and one user.
// Refuses to touch a folder that already holds any of these databases.
Result createDataFolder(const Options &options);

// A deterministic sample: `notes` notes spread over note files (five notes a file), with
// debtor cards, collections, paid notes and notes marked for printing, dated around `today`.
void fillDemo(fb::Connection &company, int notes, const QDate &today);

QString generatePassword();

} // namespace ks::setup
