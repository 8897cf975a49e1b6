// A signed-out program around the sign-in window: a data folder with the registry and one
// company, a program folder whose Db_Ayar.ini points at it, the two data modules, scripted
// message boxes, a recording shell and a credential store in memory.
#pragma once

#include "data/DataModul.h"
#include "data/connection.h"
#include "data/datamodul_firma.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/transaction.h"
#include "platform/inifile.h"
#include "platform/passwordhash.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/shell.h"
#include "startup/credentialstore.h"
#include "startup/giris.h"
#include "tests/support/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace ks::test {

class GirisFixture
{
public:
    static constexpr const char *kUser = "ahmet";
    static constexpr const char *kPassword = "Gizli1ğ";

    GirisFixture()
    {
        // Program folder first: the settings paths written below, and everything the window opens
        // later, resolve against this temporary folder.
        setProgramDirForTests(program.path());
        // Ayarlar is made before the Db_Ayar.ini write below so that write has a folder to go
        // into.
        QDir(program.path()).mkdir(QStringLiteral("Ayarlar"));
        IniFile(settingsFile(QStringLiteral("Db_Ayar.ini")))
            .write(QStringLiteral("DB_YOL"), QStringLiteral("Veri Tabanı Yol"), data.dataFolder());
        // The only user row the fixture adds: the name as given and the password stored as a hash,
        // never as the plain text. The password is read as UTF-8 because of its non-ASCII letter.
        addUser(QString::fromLatin1(kUser), hashPassword(QString::fromUtf8(kPassword)));
        firma = std::make_unique<TFrm_DataModule_Firma>();
        company = std::make_unique<TFrm_DataModule>();
        // The session points at both data modules; the window and the main-window factory reach
        // them only through it.
        ctx.firma = firma.get();
        ctx.data = company.get();
    }
    ~GirisFixture()
    {
        // Teardown runs in reverse dependency order: the window first, since it uses the session's
        // modules, then the modules, and only then the program-folder override is cleared.
        window.reset();
        company.reset();
        firma.reset();
        setProgramDirForTests(QString());
    }

    // Straight into the registry, as another program would.
    void registry(const QString &sql) const
    {
        // A separate connection under its own name, opened and closed here, so the write is
        // outside the data modules the window uses.
        fb::Connection c(QStringLiteral("fixture"));
        c.setDatabaseName(data.registryPath());
        c.setPassword(QStringLiteral("quillbank"));
        c.connect();
        c.executeImmediate(sql);
        c.disconnect();
    }
    void addUser(const QString &name, const QString &stored) const
    {
        // Ids come from GEN_ID(GEN_FIRMA_TANIM_ID, 1), so each call takes the next generator
        // value.
        registry(QStringLiteral("INSERT INTO KULLANICI (ID, KULLANICI_ADI, SIFRE) VALUES "
                                "(GEN_ID(GEN_FIRMA_TANIM_ID, 1), '%1', '%2')")
                     .arg(name, stored));
    }
    QString storedPassword(const QString &name) const
    {
        // Reads on a fresh connection and transaction, so a test sees only what another connection
        // can see. An unknown name gives an empty string.
        fb::Connection c(QStringLiteral("fixture"));
        c.setDatabaseName(data.registryPath());
        c.setPassword(QStringLiteral("quillbank"));
        c.connect();
        fb::Transaction t(QStringLiteral("t"), &c);
        Dataset d(QStringLiteral("d"), &t);
        d.setSelectSql(
            QStringLiteral("select SIFRE from KULLANICI where KULLANICI_ADI = '%1'").arg(name));
        d.open();
        return d.isEmpty() ? QString() : d.value(QStringLiteral("SIFRE")).toString();
    }

    // A new IniFile on each call, so each read sees the file as it is on disk at that moment.
    IniFile acilis() const { return IniFile(settingsFile(QStringLiteral("Acilis.ini"))); }
    QString acilis(const char *key) const
    {
        return acilis().read(QStringLiteral("ACILIS"), QString::fromLatin1(key));
    }

    // A new sign-in window, shown (the show steps run) but not modal.
    TFrm_Giris &open()
    {
        // The old window goes before the new one is built, so at most one sign-in window exists at
        // a time.
        window.reset();
        // Stands in for opening the main window. It counts the calls, keeps the session it was
        // given, and returns a shown QWidget that the fixture owns.
        window = std::make_unique<TFrm_Giris>(ctx, store, [this](Session &c) {
            ++mainWindowsOpened;
            openedWith = &c;
            mainWindow = std::make_unique<QWidget>();
            mainWindow->show();
            return mainWindow.get();
        });
        window->show();
        return *window;
    }

    template <typename T> T *child(const char *name) const
    {
        // A missing object name stops the whole run with qFatal instead of handing a test a null
        // pointer.
        T *w = window->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no child %s", name);
        return w;
    }
    QComboBox *companyBox() const { return child<QComboBox>("cxComboBox1"); }
    QLineEdit *userEdit() const { return child<QLineEdit>("cxTextEdit1"); }
    QLineEdit *passwordEdit() const { return child<QLineEdit>("cxTextEdit2"); }
    QCheckBox *rememberBox() const { return child<QCheckBox>("cb1"); }
    QPushButton *okButton() const { return child<QPushButton>("cxButton1"); }
    QPushButton *cancelButton() const { return child<QPushButton>("cxButton2"); }

    void fill(const QString &companyCode, const QString &user, const QString &password,
              bool remember = false) const
    {
        companyBox()->setEditText(companyCode);
        userEdit()->setText(user);
        passwordEdit()->setText(password);
        rememberBox()->setChecked(remember);
    }

    QTemporaryDir program;
    TestData data;
    std::unique_ptr<TFrm_DataModule_Firma> firma;
    std::unique_ptr<TFrm_DataModule> company;
    Services services;
    // Built after services, since members initialise in declaration order; messages in the next
    // line relies on the same order.
    Session ctx{.services = &services};
    ScriptedMessages messages{services};
    RecordingShell shell;
    MemoryCredentialStore store;
    std::unique_ptr<TFrm_Giris> window;
    std::unique_ptr<QWidget> mainWindow;
    Session *openedWith = nullptr;
    int mainWindowsOpened = 0;
};

} // namespace ks::test
