// kavrin-senet-setup: makes a data folder (registry, empty template, one company, one user)
// and points the program folder it stands in at it.
#include "install/setupdata.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/paths.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <cstdio>

using namespace ks;

namespace {

void pointProgramAt(const QString &dataDir)
{
    QDir().mkpath(settingsDir());
    IniFile ini(settingsFile(QStringLiteral("Db_Ayar.ini")));
    ini.write(QStringLiteral("DB_YOL"), QStringLiteral("Veri Tabanı Yol"),
              QDir::cleanPath(dataDir));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Kavrin Senet veri klasörü kurulumu"));
    p.addHelpOption();
    p.addOption(
        {QStringLiteral("data"), QStringLiteral("Veri klasörü (zorunlu)."), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("company"), QStringLiteral("Firma kodu."), QStringLiteral("CODE"),
                 QStringLiteral("DEMO")});
    p.addOption({QStringLiteral("user"), QStringLiteral("Kullanıcı adı."), QStringLiteral("NAME"),
                 QStringLiteral("admin")});
    p.addOption(
        {QStringLiteral("password-stdin"), QStringLiteral("Şifreyi standart girişten oku.")});
    p.addOption({QStringLiteral("demo"), QStringLiteral("N senetlik örnek veri."),
                 QStringLiteral("N"), QStringLiteral("0")});
    p.addOption({QStringLiteral("settings-only"),
                 QStringLiteral("Yalnızca Db_Ayar.ini dosyasını veri klasörüne yönlendir.")});
    p.process(app);

    if (!p.isSet(QStringLiteral("data"))) {
        err << "Hata: --data DIR verilmelidir.\n";
        return 2;
    }
    bool ok = false;
    const int demo = p.value(QStringLiteral("demo")).toInt(&ok);
    if (!ok || demo < 0) {
        err << "Hata: --demo bir doğal sayı olmalıdır.\n";
        return 2;
    }
    try {
        const QString dataDir = QDir(p.value(QStringLiteral("data"))).absolutePath();
        if (p.isSet(QStringLiteral("settings-only"))) {
            pointProgramAt(dataDir);
            return 0;
        }
        setup::Options o;
        o.dataDir = dataDir;
        o.company = p.value(QStringLiteral("company"));
        o.user = p.value(QStringLiteral("user"));
        o.demoNotes = demo;
        o.sqlDir = joinPath(programDir(), QStringLiteral("sql"));
        if (p.isSet(QStringLiteral("password-stdin"))) {
            QTextStream in(stdin);
            o.password = in.readLine();
            if (o.password.isEmpty()) {
                err << "Hata: standart girişten şifre okunamadı.\n";
                return 2;
            }
        }
        const setup::Result r = setup::createDataFolder(o);
        pointProgramAt(dataDir);
        out << "Veri klasörü: " << dataDir << "\n"
            << "Firma kodu: " << o.company << "\n"
            << "Kullanıcı adı: " << o.user << "\n";
        if (!p.isSet(QStringLiteral("password-stdin")))
            out << "Şifre: " << r.password << "\n";
        return 0;
    } catch (const ks::Error &e) {
        err << "Hata: " << e.message() << "\n";
        return 1;
    }
}
