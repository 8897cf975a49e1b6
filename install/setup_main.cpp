// kavrin-senet-setup: makes a data folder (registry, empty template, one company, one user)
// and points the program folder it stands in at it.
//
// Exit codes: 0 done, 1 the setup failed (what it had made is removed again), 2 the command
// line was refused before anything was made.
#include "install/setupdata.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/paths.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <cstdio>

using namespace ks;

namespace {

// Returned when a step after the command-line checks throws; the same command may then be run
// again.
constexpr int kFailed = 1;
// Returned through refuse() for any command-line problem found before a file or folder is touched.
constexpr int kRefused = 2;

// Points Db_Ayar.ini of this program folder at dataDir. A failure leaves the file as it was
// and removes the Ayarlar folder again if this call made it.
void pointProgramAt(const QString &dataDir)
{
    const QString folder = settingsDir();
    // Recorded before mkpath so the rollback below removes only a folder this call created, never
    // one that already held other settings.
    const bool hadFolder = QFileInfo(folder).isDir();
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Ayarlar klasörü oluşturulamadı: %1")
                        .arg(QDir::toNativeSeparators(folder)));
    try {
        IniFile ini(settingsFile(QStringLiteral("Db_Ayar.ini")));
        ini.write(QStringLiteral("DB_YOL"), QStringLiteral("Veri Tabanı Yol"),
                  QDir::cleanPath(dataDir));
    } catch (...) {
        if (!hadFolder)
            QDir().rmdir(folder);
        // Rethrows the original exception, so main's handlers see it unchanged.
        throw;
    }
}

// The command-line parser's own complaints are in English; these are the program's.
QString refusal(const QCommandLineParser &p)
{
    if (!p.unknownOptionNames().isEmpty()) {
        QStringList names;
        for (const QString &name : p.unknownOptionNames())
            names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        return QStringLiteral("bilinmeyen seçenek: %1").arg(names.join(QStringLiteral(", ")));
    }
    // Otherwise an option lacks its value ("Missing value after '--data'.").
    const QRegularExpressionMatch quoted =
        QRegularExpression(QStringLiteral("'([^']+)'")).match(p.errorText());
    // The option name is taken from the parser's message text; if that text holds no quoted name,
    // the generic message below is used instead.
    if (quoted.hasMatch())
        return QStringLiteral("%1 seçeneğinin değeri eksik.").arg(quoted.captured(1));
    return QStringLiteral("komut satırı anlaşılamadı.");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    // Prints the reason and the usage line to stderr and yields exit code 2; every early refusal
    // returns through it.
    const auto refuse = [&err](const QString &why) {
        err << "Hata: " << why << "\n"
            << "Kullanım: kavrin-senet-setup --data KLASÖR [--company KOD] [--user AD] "
               "[--password-stdin] [--demo N] [--settings-only]\n";
        return kRefused;
    };

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Kavrin Senet veri klasörü kurulumu"));
    const QCommandLineOption help = p.addHelpOption();
    p.addOption(
        {QStringLiteral("data"), QStringLiteral("Veri klasörü (zorunlu)."), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("company"), QStringLiteral("Firma kodu."), QStringLiteral("CODE"),
                 QStringLiteral("DEMO")});
    p.addOption({QStringLiteral("user"), QStringLiteral("Kullanıcı adı."), QStringLiteral("NAME"),
                 QStringLiteral("admin")});
    p.addOption(
        {QStringLiteral("password-stdin"), QStringLiteral("Şifreyi standart girişten oku.")});
    p.addOption(
        {QStringLiteral("demo"),
         QStringLiteral("N senetlik örnek veri (0 ile %1 arası).").arg(setup::kMaxDemoNotes),
         QStringLiteral("N"), QStringLiteral("0")});
    p.addOption({QStringLiteral("settings-only"),
                 QStringLiteral("Yalnızca Db_Ayar.ini dosyasını veri klasörüne yönlendir.")});
    if (!p.parse(app.arguments()))
        return refuse(refusal(p));
    // showHelp prints the help text and ends the process with code 0, so nothing below runs.
    if (p.isSet(help))
        p.showHelp(0);
    if (!p.positionalArguments().isEmpty())
        return refuse(QStringLiteral("beklenmeyen bağımsız değişken: %1")
                          .arg(p.positionalArguments().join(u' ')));

    if (!p.isSet(QStringLiteral("data")))
        return refuse(QStringLiteral("--data KLASÖR verilmelidir."));
    const QString given = p.value(QStringLiteral("data"));
    // An empty value must not mean the current folder.
    if (given.trimmed().isEmpty())
        return refuse(QStringLiteral("--data boş olamaz; veri klasörünün yolunu verin."));
    // Relative paths are resolved against the current folder here, so checkOptions always gets an
    // absolute path; e.g. veri given in /home/x becomes /home/x/veri.
    const QString dataDir = QDir::cleanPath(QDir(given).absolutePath());

    // Only re-points Db_Ayar.ini at an existing data folder: no database is made, and the demo,
    // company, user and password options are not looked at.
    if (p.isSet(QStringLiteral("settings-only"))) {
        if (!QFileInfo(QDir(dataDir).filePath(QStringLiteral("FIRMA.FDB"))).isFile())
            return refuse(QStringLiteral("veri klasöründe FIRMA.FDB yok: %1").arg(dataDir));
        try {
            pointProgramAt(dataDir);
            return 0;
        } catch (const ks::Error &e) {
            err << "Hata: " << e.message() << "\n";
            return kFailed;
        }
    }

    bool ok = false;
    const QString demoText = p.value(QStringLiteral("demo"));
    // Read as a 64-bit number so an over-large value such as 5000000000 fails the range check
    // below instead of wrapping into an int; text like abc leaves ok false.
    const qlonglong demo = demoText.trimmed().toLongLong(&ok);
    if (!ok || demo < 0 || demo > setup::kMaxDemoNotes)
        return refuse(QStringLiteral("--demo 0 ile %1 arasında bir tam sayı olmalıdır: \"%2\"")
                          .arg(setup::kMaxDemoNotes)
                          .arg(demoText));

    setup::Options o;
    o.dataDir = dataDir;
    o.company = p.value(QStringLiteral("company"));
    o.user = p.value(QStringLiteral("user"));
    o.demoNotes = int(demo);
    // The SQL scripts are expected beside the program, in its sql subfolder.
    o.sqlDir = joinPath(programDir(), QStringLiteral("sql"));
    // Validated before the password is read, so a refused command does not consume a line from
    // standard input; its message becomes a refusal with code 2.
    try {
        setup::checkOptions(o);
    } catch (const ks::Error &e) {
        return refuse(e.message());
    }
    if (p.isSet(QStringLiteral("password-stdin"))) {
        QTextStream in(stdin);
        // Only the first line is taken; an empty line is refused rather than falling back to a
        // generated password.
        o.password = in.readLine();
        if (o.password.isEmpty())
            return refuse(QStringLiteral("standart girişten şifre okunamadı."));
    }

    try {
        const setup::Result r = setup::createDataFolder(o);
        // The program is pointed at the folder only after every database exists, so a failed
        // creation never leaves Db_Ayar.ini changed.
        try {
            pointProgramAt(dataDir);
        } catch (...) {
            // A data folder the program is not pointed at is of no use: all of it goes.
            setup::removeMade(r);
            throw;
        }
        out << "Veri klasörü: " << dataDir << "\n"
            << "Firma kodu: " << o.company << "\n"
            << "Kullanıcı adı: " << o.user << "\n";
        // Without --password-stdin the password was generated, and this is the only place it is
        // shown.
        if (!p.isSet(QStringLiteral("password-stdin")))
            out << "Şifre: " << r.password << "\n";
        return 0;
    } catch (const ks::Error &e) {
        err << "Hata: " << e.message() << "\n"
            << "Kurulumun oluşturduğu dosyalar geri alındı; sorun giderildikten sonra aynı komut "
               "yeniden çalıştırılabilir.\n";
        return kFailed;
    } catch (const std::exception &e) {
        err << "Hata: " << QString::fromUtf8(e.what()) << "\n"
            << "Kurulumun oluşturduğu dosyalar geri alındı; sorun giderildikten sonra aynı komut "
               "yeniden çalıştırılabilir.\n";
        return kFailed;
    }
}
