/*
 * Builds a new data folder: the registry database, the empty template and one company database
 * copied from it, then writes the first company and user rows and, if asked, a demo sample into
 * the company. createDataFolder drives the whole path. makeFolder and the madeFiles and
 * madeFolders lists in Result record everything created, in order, so removeMade can undo exactly
 * that on a failure. checkOptions runs both for the caller and again inside createDataFolder, so
 * no file is touched for a bad option. fillDemo draws every value from one fixed-seed generator,
 * so the same count and date give the same rows.
 */
#include "install/setupdata.h"

#include "data/connection.h"
#include "data/sqlscript.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/errors.h"
#include "platform/passwordhash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <random>
#include <sodium.h>

namespace ks::setup {

namespace {

// Fixed credentials used to create and open every database this file makes.
const QString kUser = QStringLiteral("SYSDBA");
const QString kPassword = QStringLiteral("quillbank");

// Name, address and code pools for the demo rows; pick draws from them.
const char *const kFirstNames[] = {"Ayşe",   "Mehmet", "Fatma",  "Ahmet",   "Emine",  "Mustafa",
                                   "Hatice", "Ali",    "Zeynep", "Hüseyin", "Şükrü",  "Gülşen",
                                   "Çağrı",  "Işıl",   "İsmail", "Özge",    "Ümit",   "Ebru",
                                   "Doğan",  "Sıla",   "Ömer",   "Büşra",   "İlknur", "Gökhan",
                                   "Şebnem", "Ilgaz",  "Çiğdem", "Uğur",    "Öykü",   "Tuğba"};
const char *const kSurnames[] = {
    "Yılmaz", "Kaya",     "Demir",     "Şahin",  "Çelik",  "Yıldız", "Yıldırım", "Öztürk",
    "Aydın",  "Özdemir",  "Arslan",    "Doğan",  "Kılıç",  "Aslan",  "Çetin",    "Kara",
    "Koç",    "Kurt",     "Özkan",     "Şimşek", "Güneş",  "Akgül",  "Erdoğan",  "Türkoğlu",
    "Işık",   "Gündoğdu", "Sarıçiçek", "Ünlü",   "Çağlar", "Bozkurt"};
const char *const kCities[] = {"İstanbul",  "Ankara",    "İzmir",     "Muğla",
                               "Eskişehir", "Çanakkale", "Şanlıurfa", "Diyarbakır",
                               "Kırşehir",  "Düzce",     "Iğdır",     "Gümüşhane"};
const char *const kStreets[] = {"Atatürk Cad.", "Cumhuriyet Mah.", "İnönü Sok.",  "Gül Sok.",
                                "Çınar Cad.",   "Şehitler Cad.",   "Bağlar Mah.", "Işıklar Cad."};
const char *const kCodes[] = {"BAYİ", "PERAKENDE", "TOPTAN", "ÖZEL"};

// Returns the entry at the next generator value modulo N; the template takes N from the array
// type, so the index cannot run past the end.
template <size_t N> QString pick(std::mt19937 &rng, const char *const (&list)[N])
{
    return QString::fromUtf8(list[rng() % N]);
}

QString fullName(std::mt19937 &rng)
{
    return pick(rng, kFirstNames) + u' ' + pick(rng, kSurnames);
}

QString address(std::mt19937 &rng)
{
    // House numbers run from 1 to 120.
    return pick(rng, kStreets) + QStringLiteral(" No: ") + QString::number(1 + rng() % 120);
}

QString phone(std::mt19937 &rng)
{
    // Builds a number of the form (5NN)NNN-NNNN with each group zero-padded: draws 7, 42 and 5
    // give (507)042-0005.
    return QStringLiteral("(5%1)%2-%3")
        .arg(rng() % 100, 2, 10, QLatin1Char('0'))
        .arg(rng() % 1000, 3, 10, QLatin1Char('0'))
        .arg(rng() % 10000, 4, 10, QLatin1Char('0'));
}

QString tcNo(std::mt19937 &rng)
{
    // Eleven digits whose first is 1 to 9, so the number never starts with zero; no check digit is
    // computed.
    QString s = QString::number(1 + rng() % 9);
    while (s.size() < 11)
        s += QString::number(rng() % 10);
    return s;
}

void insertRegistryRows(const Options &o, const QString &dataYol, const QString &password)
{
    // Writes into FIRMA.FDB, the registry, not the company database; both rows go in one
    // transaction committed at the end.
    fb::Connection c(QStringLiteral("setup"));
    c.setDatabaseName(QDir(o.dataDir).filePath(QStringLiteral("FIRMA.FDB")));
    c.setPassword(kPassword);
    c.connect();
    fb::Transaction t(QStringLiteral("setup"), &c);
    {
        fb::Statement s(
            &t,
            QStringLiteral("INSERT INTO FIRMA_TANIM (ID, FIRMA_KODU, UNVANI, ADRES_1, ILCE, IL, "
                           "TELEFON_1, VERGI_DAIRESI, VERGI_NO, DATA_YOL) VALUES "
                           "(GEN_ID(GEN_FIRMA_TANIM_ID, 1), :KOD, :UNVAN, :ADRES, :ILCE, :IL, "
                           ":TEL, :VD, :VN, :DATA_YOL)"));
        s.setParameter(QStringLiteral("KOD"), o.company);
        s.setParameter(QStringLiteral("UNVAN"), QStringLiteral("Örnek Ticaret Ltd. Şti."));
        s.setParameter(QStringLiteral("ADRES"), QStringLiteral("Çarşı Mah. İstiklal Cad. No: 12"));
        s.setParameter(QStringLiteral("ILCE"), QStringLiteral("Menteşe"));
        s.setParameter(QStringLiteral("IL"), QStringLiteral("Muğla"));
        s.setParameter(QStringLiteral("TEL"), QStringLiteral("(252)214-1234"));
        s.setParameter(QStringLiteral("VD"), QStringLiteral("Muğla"));
        s.setParameter(QStringLiteral("VN"), QStringLiteral("1234567890"));
        // Links the company row to its database file by the timestamp name, without the .Fdb
        // extension.
        s.setParameter(QStringLiteral("DATA_YOL"), dataYol);
        s.execute();
    }
    {
        fb::Statement s(
            &t,
            QStringLiteral("INSERT INTO KULLANICI (ID, KULLANICI_ADI, SIFRE, EKLE, SIL, DEGISTIR, "
                           "INCELE, YONETICI) VALUES (GEN_ID(GEN_FIRMA_TANIM_ID, 1), :AD, :SIFRE, "
                           "'True', 'True', 'True', 'True', 'True')"));
        s.setParameter(QStringLiteral("AD"), o.user);
        // Only the hash goes into the table; the plain text stays in Result for main to print.
        s.setParameter(QStringLiteral("SIFRE"), hashPassword(password));
        s.execute();
    }
    t.commit();
    c.disconnect();
}

} // namespace

QString generatePassword()
{
    // Letters and digits without the look-alikes (0/O, 1/l/I).
    static const char alphabet[] = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    // sodium_init may be called more than once; it returns 1 when already set up, and only a
    // negative result is an error.
    if (sodium_init() < 0)
        throw Error(QStringLiteral("Rastgele sayı üreteci başlatılamadı."));
    QString out;
    for (int i = 0; i < 12; ++i)
        out += QLatin1Char(alphabet[randombytes_uniform(sizeof alphabet - 1)]);
    return out;
}

void checkOptions(const Options &o)
{
    if (o.dataDir.trimmed().isEmpty())
        throw Error(QStringLiteral("Veri klasörü boş olamaz: veri klasörünün tam yolunu verin."));
    if (QDir::isRelativePath(o.dataDir))
        throw Error(QStringLiteral("Veri klasörü tam yol olarak verilmelidir: %1").arg(o.dataDir));
    // Shared by both names: a value must be non-blank, have no blanks at its ends, hold no
    // control, format or surrogate characters and fit its registry column; the first rule broken
    // throws.
    const auto checkName = [](const QString &what, const QString &value, int width) {
        if (value.trimmed().isEmpty())
            throw Error(QStringLiteral("%1 boş olamaz.").arg(what));
        if (value != value.trimmed())
            throw Error(
                QStringLiteral("%1 boşlukla başlayamaz ve bitemez: \"%2\"").arg(what, value));
        // Rejecting surrogates also rules out characters outside the basic plane, so size() below
        // counts one unit per character.
        if (std::any_of(value.begin(), value.end(), [](QChar c) {
                return c.category() == QChar::Other_Control || c.isSurrogate() ||
                       c.category() == QChar::Other_Format;
            }))
            throw Error(QStringLiteral("%1 denetim karakteri içeremez.").arg(what));
        // e.g. a 51-character company code against width 50 is refused with both numbers in the
        // message.
        if (value.size() > width)
            throw Error(QStringLiteral("%1 en çok %2 karakter olabilir; verilen %3 karakter.")
                            .arg(what)
                            .arg(width)
                            .arg(value.size()));
    };
    checkName(QStringLiteral("Firma kodu"), o.company, kMaxCompanyCode);
    checkName(QStringLiteral("Kullanıcı adı"), o.user, kMaxUserName);
    if (o.demoNotes < 0 || o.demoNotes > kMaxDemoNotes)
        throw Error(QStringLiteral("Örnek senet sayısı 0 ile %1 arasında olmalıdır: %2")
                        .arg(kMaxDemoNotes)
                        .arg(o.demoNotes));
}

namespace {

// The folders mkpath would make for path: path and its missing parents, outermost first.
QStringList missingFolders(const QString &path)
{
    QStringList missing;
    QString at = QDir::cleanPath(QDir(path).absolutePath());
    // Walks up from the cleaned absolute path while each folder is missing; for /a/b/c with only
    // /a present it returns /a/b then /a/b/c.
    while (!at.isEmpty() && !QFileInfo::exists(at)) {
        missing.prepend(at);
        const QString parent = QFileInfo(at).path();
        // At a root the parent equals the path itself, so the walk stops there.
        if (parent == at)
            break;
        at = parent;
    }
    return missing;
}

void makeFolder(Result &made, const QString &path)
{
    // Listed before mkpath runs, because afterwards every one of them exists.
    const QStringList missing = missingFolders(path);
    const bool ok = QDir().mkpath(path);
    // Whatever of it exists now was made by this run.
    for (const QString &folder : missing)
        if (QFileInfo(folder).isDir())
            made.madeFolders.append(folder);
    // Folders made before a partial failure are already in made at this point, so the caller's
    // rollback covers them too.
    if (!ok)
        throw Error(QStringLiteral("Veri klasörü oluşturulamadı: %1").arg(path));
}

} // namespace

void removeMade(const Result &made)
{
    // Files go first, newest first, then folders in reverse; since missingFolders lists outermost
    // first, a deeper folder is removed before its parent. Failures to remove are ignored.
    for (auto it = made.madeFiles.crbegin(); it != made.madeFiles.crend(); ++it)
        QFile::remove(*it);
    // rmdir removes only an empty folder: anything put there by someone else stays.
    for (auto it = made.madeFolders.crbegin(); it != made.madeFolders.crend(); ++it)
        QDir().rmdir(*it);
}

Result createDataFolder(const Options &o)
{
    // Checked again here, so a caller that skipped checkOptions still cannot create databases for
    // bad options.
    checkOptions(o);
    QDir dir(o.dataDir);
    const QString registry = dir.filePath(QStringLiteral("FIRMA.FDB"));
    const QString empty = dir.filePath(QStringLiteral("Bos_Data/DATA.FDB"));
    // Both fixed database names must be absent before anything is made.
    for (const QString &p : {registry, empty})
        if (QFileInfo::exists(p))
            throw Error(QStringLiteral("Veri tabanı zaten var, üzerine yazılmaz: %1").arg(p));

    // The company database is named after the current time; two runs in the same second would give
    // the same name, which the check below refuses.
    const QString dataYol = QDateTime::currentDateTime().toString(QStringLiteral("yyyy_HH_mm_ss"));
    const QString company = dir.filePath(dataYol + QStringLiteral(".Fdb"));
    if (QFileInfo::exists(company))
        throw Error(QStringLiteral("Veri tabanı zaten var, üzerine yazılmaz: %1").arg(company));

    Result r;
    r.registryPath = registry;
    r.companyPath = company;
    r.dataYol = dataYol;
    try {
        // Makes the data folder and its Bos_Data subfolder, with any missing parents.
        makeFolder(r, dir.filePath(QStringLiteral("Bos_Data")));
        // None of the three existed, so whatever is found there after a failure is ours;
        // each is counted as made before the step that makes it.
        r.madeFiles.append(registry);
        fb::createDatabaseFromScript(registry, QDir(o.sqlDir).filePath(QStringLiteral("firma.sql")),
                                     {}, kUser, kPassword);
        r.madeFiles.append(empty);
        fb::createDatabaseFromScript(empty, QDir(o.sqlDir).filePath(QStringLiteral("data.sql")), {},
                                     kUser, kPassword);
        // A company's database is a copy of the empty one, as the company window makes them.
        if (QFileInfo::exists(company))
            throw Error(QStringLiteral("Veri tabanı zaten var, üzerine yazılmaz: %1").arg(company));
        // Listed only after the repeated exists check above, so a file that appeared while the
        // scripts ran is refused without being counted as ours or removed.
        r.madeFiles.append(company);
        if (!QFile::copy(empty, company))
            throw Error(QStringLiteral("Firma veri tabanı kopyalanamadı: %1").arg(company));
        // Limits the copy to owner and group read and write; the result is not checked, so a
        // failure here does not stop the setup.
        QFile::setPermissions(company, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                           QFile::WriteGroup);

        // A given password is kept as is; an empty one is replaced by a generated one.
        r.password = o.password.isEmpty() ? generatePassword() : o.password;
        insertRegistryRows(o, dataYol, r.password);

        // The demo rows go into the company copy, not the template, so Bos_Data/DATA.FDB stays
        // empty.
        if (o.demoNotes > 0) {
            fb::Connection c(QStringLiteral("demo"));
            c.setDatabaseName(company);
            c.setPassword(kPassword);
            c.connect();
            fillDemo(c, o.demoNotes, o.today);
            c.disconnect();
        }
    } catch (...) {
        // Any exception, including one from fillDemo, removes everything recorded so far, then
        // goes on to the caller.
        removeMade(r);
        throw;
    }
    return r;
}

void fillDemo(fb::Connection &company, int notes, const QDate &today)
{
    // A fixed seed makes the sample repeat for the same count and date.
    std::mt19937 rng(20261212u);
    fb::Transaction t(QStringLiteral("demo"), &company);
    // Five notes per file, rounded up, and half as many debtor cards, each count at least one;
    // e.g. 12 notes give 3 files and 1 card.
    const int files = qMax(1, (notes + 4) / 5);
    const int cards = qMax(1, files / 2);

    fb::Statement card(
        &t, QStringLiteral("INSERT INTO BORCLU (ID, BORCLU, OZEL_KOD, ADRES_1, ADRES_2, "
                           "VERGI_DAIRESI, TC_NO, TELEFON_1, TELEFON_2) VALUES "
                           "(:ID, :BORCLU, :OZEL_KOD, :ADRES_1, :ADRES_2, :VD, :TC, :T1, :T2)"));
    for (int i = 1; i <= cards; ++i) {
        const QString city = pick(rng, kCities);
        card.setParameter(QStringLiteral("ID"), i);
        card.setParameter(QStringLiteral("BORCLU"), fullName(rng));
        card.setParameter(QStringLiteral("OZEL_KOD"), pick(rng, kCodes));
        card.setParameter(QStringLiteral("ADRES_1"), address(rng));
        card.setParameter(QStringLiteral("ADRES_2"), city);
        card.setParameter(QStringLiteral("VD"), city);
        card.setParameter(QStringLiteral("TC"), tcNo(rng));
        card.setParameter(QStringLiteral("T1"), phone(rng));
        card.setParameter(QStringLiteral("T2"), phone(rng));
        card.execute();
    }

    fb::Statement file(
        &t, QStringLiteral("INSERT INTO SENET_BORCLU (ID, BORCLU_ID, BORCLU, ADRES_1, ADRES_2, "
                           "TC_NO, TELEFON_1, KEFIL, KEFIL_ADRES_1, KEFIL_TELEFON_1, KEFIL_TC_NO, "
                           "OZEL_KOD) VALUES (:ID, :BORCLU_ID, :BORCLU, :ADRES_1, :ADRES_2, :TC, "
                           ":T1, :KEFIL, :KA, :KT, :KTC, :OZEL_KOD)"));
    fb::Statement note(
        &t, QStringLiteral("INSERT INTO SENET_TUTAR (ID, SENET_BORCLU_ID, VADE_TARIHI, "
                           "KAYIT_TARIHI, TUTAR, PARA_BIRIMI, NOTLAR, ODENDI, YAZDIR) VALUES "
                           "(:ID, :SB, :VADE, :KAYIT, :TUTAR, :PB, :NOTLAR, :ODENDI, :YAZDIR)"));
    fb::Statement pay(
        &t,
        QStringLiteral("INSERT INTO SENET_TAHSILAT (ID, SENET_BORCLU_ID, TARIH, TUTAR, "
                       "PARA_BIRIMI, NOTLAR) VALUES (:ID, :SB, :TARIH, :TUTAR, 'TL', :NOTLAR)"));
    // IDs are set explicitly and counted here, so the generators can be moved to the last value
    // afterwards.
    int noteId = 0, payId = 0, left = notes;
    for (int f = 1; f <= files; ++f) {
        // Every other note file was taken over from a debtor card; the rest were typed in.
        const bool fromCard = f % 2 == 0;
        file.setParameter(QStringLiteral("ID"), f);
        file.setParameter(QStringLiteral("BORCLU_ID"),
                          fromCard ? QVariant(1 + int(rng() % cards)) : QVariant());
        file.setParameter(QStringLiteral("BORCLU"), fullName(rng));
        file.setParameter(QStringLiteral("ADRES_1"), address(rng));
        file.setParameter(QStringLiteral("ADRES_2"), pick(rng, kCities));
        file.setParameter(QStringLiteral("TC"), tcNo(rng));
        file.setParameter(QStringLiteral("T1"), phone(rng));
        file.setParameter(QStringLiteral("KEFIL"), fullName(rng));
        file.setParameter(QStringLiteral("KA"),
                          QString(pick(rng, kStreets) + u' ' + pick(rng, kCities)));
        file.setParameter(QStringLiteral("KT"), phone(rng));
        file.setParameter(QStringLiteral("KTC"), tcNo(rng));
        file.setParameter(QStringLiteral("OZEL_KOD"), pick(rng, kCodes));
        file.execute();

        // Each file takes five notes and the last takes whatever remains; for 12 notes the files
        // hold 5, 5 and 2.
        const int count = qMin(left, f == files ? left : 5);
        left -= count;
        // Issue dates lie 0 to 239 days before today; instalments fall due a month apart, the
        // first a month after issue.
        const QDate issued = today.addDays(-int(rng() % 240));
        const qint64 kurus = 25000 + qint64(rng() % 475000); // 250,00 .. 4.999,99 TL
        // The notes of every seventeenth file are in EUR.
        const bool foreign = f % 17 == 0;
        for (int k = 0; k < count; ++k) {
            const QDate due = issued.addMonths(k + 1);
            // The random draw is taken only for notes already due, so the sequence, and with it
            // later rows, depends on today as well as the count. About seven in ten past-due notes
            // are paid and get a collection for the full amount on the due date.
            const bool paid = due < today && rng() % 10 < 7;
            note.setParameter(QStringLiteral("ID"), ++noteId);
            note.setParameter(QStringLiteral("SB"), f);
            note.setParameter(QStringLiteral("VADE"), due);
            note.setParameter(QStringLiteral("KAYIT"), issued);
            note.setParameter(QStringLiteral("TUTAR"), double(kurus) / 100.0);
            note.setParameter(QStringLiteral("PB"),
                              foreign ? QStringLiteral("EUR") : QStringLiteral("TL"));
            note.setParameter(QStringLiteral("NOTLAR"),
                              QStringLiteral("TAKSİTLER: %1.TAKSİT").arg(k + 1));
            note.setParameter(QStringLiteral("ODENDI"), paid ? 1 : 0);
            // Files 1, 11, 21 and so on have their notes marked for printing.
            note.setParameter(QStringLiteral("YAZDIR"),
                              f % 10 == 1 ? QStringLiteral("True") : QStringLiteral("False"));
            note.execute();
            if (paid) {
                pay.setParameter(QStringLiteral("ID"), ++payId);
                pay.setParameter(QStringLiteral("SB"), f);
                pay.setParameter(QStringLiteral("TARIH"), due);
                pay.setParameter(QStringLiteral("TUTAR"), double(kurus) / 100.0);
                pay.setParameter(QStringLiteral("NOTLAR"), QVariant());
                pay.execute();
            }
        }
        if (f % 3 == 0) { // a down payment
            pay.setParameter(QStringLiteral("ID"), ++payId);
            pay.setParameter(QStringLiteral("SB"), f);
            pay.setParameter(QStringLiteral("TARIH"), issued);
            // Half of one note's amount, halved in whole kuruş; e.g. 25001 kuruş gives 125,00.
            pay.setParameter(QStringLiteral("TUTAR"), double(kurus / 2) / 100.0);
            pay.setParameter(QStringLiteral("NOTLAR"), QStringLiteral("PEŞİNAT"));
            pay.execute();
        }
    }
    // Each generator is set to the highest ID used, so the program's next GEN_ID call returns one
    // more and does not collide with the demo rows; with no collections the last one is set to 0.
    for (const auto &[gen, value] :
         {std::pair{"GEN_BORCLU_ID", cards}, std::pair{"GEN_SENET_BORCLU_ID", files},
          std::pair{"GEN_SENET_TUTAR_ID", noteId}, std::pair{"GEN_SENET_TAHSILAT_ID", payId}}) {
        fb::Statement s(
            &t, QStringLiteral("SET GENERATOR %1 TO %2").arg(QString::fromLatin1(gen)).arg(value));
        s.execute();
    }
    {
        // No WHERE clause: every settings row gets the sample company name and court city.
        fb::Statement s(&t, QStringLiteral("UPDATE SENET_AYAR SET FIRMA = :F, MAHKEME = :M"));
        s.setParameter(QStringLiteral("F"), QStringLiteral("Örnek Ticaret Ltd. Şti."));
        s.setParameter(QStringLiteral("M"), QStringLiteral("Muğla"));
        s.execute();
    }
    // All demo rows, generator settings and the settings update are committed together in this one
    // transaction.
    t.commit();
}

} // namespace ks::setup
