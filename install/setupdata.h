#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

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

// The largest demo sample, and the widths of the registry's columns.
constexpr int kMaxDemoNotes = 1000000;
constexpr int kMaxCompanyCode = 50; // FIRMA_TANIM.FIRMA_KODU
constexpr int kMaxUserName = 100;   // KULLANICI.KULLANICI_ADI

// Throws ks::Error with a Turkish message for options no setup should run with: an empty
// or relative data folder, an empty or over-long company code or user name (or one with
// blanks at its ends or control characters), a demo size outside 0..kMaxDemoNotes.
void checkOptions(const Options &options);

struct Result
{
    QString registryPath;
    QString companyPath;
    QString dataYol;
    QString password; // as given or generated
    // What this run made, in the order it made it: the files and the folders (the data
    // folder itself and any of its parents only if they did not exist before).
    QStringList madeFiles;
    QStringList madeFolders;
};

// Creates FIRMA.FDB, Bos_Data/DATA.FDB and one company database (a copy of the empty one,
// named yyyy_HH_mm_ss like the company window names them) with one company and one user.
// Refuses to touch a folder that already holds any of these databases. A failure on the
// way removes what this run had made (and nothing else) before the error goes on, so the
// same command can simply be run again.
Result createDataFolder(const Options &options);

// Removes what a run made (files, then the folders it made, deepest first, each only if
// it is empty by then): for a failure in a step after createDataFolder.
void removeMade(const Result &made);

// A deterministic sample: `notes` notes spread over note files (five notes a file), with
// debtor cards, collections, paid notes and notes marked for printing, dated around `today`.
void fillDemo(fb::Connection &company, int notes, const QDate &today);

QString generatePassword();

} // namespace ks::setup
