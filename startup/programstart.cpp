#include "startup/programstart.h"

#include "data/DataModul.h"
#include "data/datamodul_firma.h"
#include "data/session.h"
#include "platform/maker.h"
#include "startup/credentialstore.h"
#include "startup/giris.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace ks {

void initialiseApplication(QApplication &app)
{
    // Name and version make the task bar's title; every window keeps its own caption as it
    // is (X11 would append a display name to each window's title, so that stays empty).
    QApplication::setApplicationName(u"Kavrin Senet"_s);
    QApplication::setApplicationVersion(maker::version());
    QApplication::setApplicationDisplayName(QString());
    // Qt's own buttons and dialogs in Turkish; without the file they stay in English.
    auto *qtTexts = new QTranslator(&app);
    if (qtTexts->load(QLocale(QLocale::Turkish, QLocale::Turkey), u"qtbase"_s, u"_"_s,
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTexts);
    else
        delete qtTexts;
}

int runProgram(QApplication &app, const ProgramStart &start)
{
    initialiseApplication(app);

    // The connection aliases an older database component kept in the registry do not
    // exist here: every connection takes its parameters from Db_Ayar.ini and the registry.
    Session ctx;
    ctx.services = start.services;
    auto firma = std::make_unique<TFrm_DataModule_Firma>();
    auto data = std::make_unique<TFrm_DataModule>();
    ctx.firma = firma.get();
    ctx.data = data.get();
    std::unique_ptr<QObject> report;
    if (start.createReportModule)
        report = start.createReportModule(ctx);

    std::unique_ptr<KeychainCredentialStore> desktopStore;
    CredentialStore *credentials = start.credentials;
    if (!credentials) {
        desktopStore = std::make_unique<KeychainCredentialStore>();
        credentials = desktopStore.get();
    }

    QPointer<QWidget> mainWindow;
    {
        TFrm_Giris giris(ctx, *credentials, start.openMainWindow);
        giris.exec();
        mainWindow = giris.mainWindow();
    }

    int code = 0;
    if (mainWindow && mainWindow->isVisible()) {
        // Closing the main window ends the program, whatever other windows are left.
        QObject::connect(mainWindow.data(), &QObject::destroyed, &app, &QCoreApplication::quit);
        QApplication::setQuitOnLastWindowClosed(true);
        code = app.exec();
    }
    // The main window goes before the modules its models look at.
    delete mainWindow.data();
    report.reset();
    return code;
}

} // namespace ks
