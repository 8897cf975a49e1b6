#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ks {

struct Session;
class CredentialStore;

// The sign-in window: company, user name and password; on success the company data
// database is connected and the main window opened.
class TFrm_Giris : public QDialog
{
    Q_OBJECT
public:
    // Creates and shows the main window for the connected company; returns it.
    using OpenMainWindow = std::function<QWidget *(Session &)>;

    TFrm_Giris(Session &ctx, CredentialStore &credentials, OpenMainWindow openMainWindow,
               QWidget *parent = nullptr);

    // The main window a sign-in opened; null until then.
    QWidget *mainWindow() const { return m_mainWindow; }
    // True once a sign-in has opened the main window (it may have been closed since).
    bool signedIn() const { return m_signedIn; }

    // "&Tamam".
    void signIn();
    // The training video, the web site and the e-mail link of the window.
    void openTrainingVideo();
    void openWebSite();
    void writeMail();
    // The mail subject of this window's e-mail link.
    static QString mailSubject();
    // What the window says, once, when "Anımsa" is ticked but no credential store keeps
    // the password.
    static QString passwordNotKeptText();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadCompanies();
    void restoreRemembered();
    void connectCompany(const QString &dataYol);
    bool checkPassword(const QString &typed);
    void upgradeToHash(const QString &typed);
    void remember();
    void tellPasswordNotKept();

    Session &m_ctx;
    CredentialStore &m_credentials;
    OpenMainWindow m_openMainWindow;
    QComboBox *m_company;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QCheckBox *m_remember;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPointer<QWidget> m_mainWindow;
    bool m_signedIn = false;
    bool m_busy = false;
    bool m_shown = false;
    bool m_toldPasswordNotKept = false;
};

} // namespace ks
