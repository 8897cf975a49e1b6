/*
 * Builds the sign-in dialog and carries out a sign-in. On its first show it reconnects the company
 * registry database using freshly loaded DbSettings. It then fills the company list and restores
 * remembered values from Acilis.ini and the credential store. signIn reopens the company and user
 * tables, checks company, user and password, connects the company's own database through its
 * DATA_YOL path and hands the session to the main-window callback; only after that is the remember
 * choice written. A password stored as plain text is accepted once by comparison and then replaced
 * with a hash, while an event filter gives the form Enter and arrow-key navigation and makes the
 * two link labels clickable.
 */
#include "startup/giris.h"

#include "data/DataModul.h"
#include "data/connection.h"
#include "data/datamodul_firma.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/transaction.h"
#include "platform/errorhandler.h"
#include "platform/inifile.h"
#include "platform/maker.h"
#include "platform/passwordhash.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/shell.h"
#include "startup/credentialstore.h"
#include "startup/passwordcodec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// Every key this window reads from or writes to Acilis.ini lives in this one section.
const QString kSection = u"ACILIS"_s;

// Returns a new IniFile object on each call, pointing at Acilis.ini in the settings folder;
// callers read and write through it directly.
IniFile acilis()
{
    return IniFile(settingsFile(u"Acilis.ini"_s));
}

// Both the main Return key and the keypad Enter count, so either one moves focus or signs in.
bool isEnter(const QKeyEvent *k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

// Makes a plain QLabel look like a hyperlink with an underline, a pointing cursor and blue text.
// The label has no click handling of its own: the dialog's eventFilter recognises it by the object
// name given here.
QLabel *linkLabel(const QString &name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setCursor(Qt::PointingHandCursor);
    QFont f = label->font();
    f.setUnderline(true);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(0x1a, 0x4f, 0xa0));
    label->setPalette(pal);
    return label;
}

} // namespace

// Builds the widgets and layouts only, with no database work; that waits for showEvent. The object
// names are what eventFilter and the tests use to find widgets.
TFrm_Giris::TFrm_Giris(Session &ctx, CredentialStore &credentials, OpenMainWindow openMainWindow,
                       QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctx(ctx),
      m_credentials(credentials), m_openMainWindow(std::move(openMainWindow))
{
    // Later handlers get their message service through servicesOf(this), so the session's services
    // are attached to the dialog before anything else.
    attachServices(this, ctx.services);
    setObjectName(u"Frm_Giris"_s);
    setWindowTitle(maker::appTitle());

    // "&Tamam" is made first so that it is the dialog's default button.
    m_ok = new QPushButton(u"&Tamam"_s);
    m_ok->setObjectName(u"cxButton1"_s);
    m_cancel = new QPushButton(u"İ&ptal"_s);
    m_cancel->setObjectName(u"cxButton2"_s);

    m_company = new QComboBox;
    m_company->setObjectName(u"cxComboBox1"_s);
    // The box is editable so a code can be typed, and NoInsert keeps typed text out of the list;
    // signIn reads currentText either way.
    m_company->setEditable(true);
    m_company->setInsertPolicy(QComboBox::NoInsert);
    // The company code is matched exactly, letter case included: neither the
    // completer nor the box may turn "demo" into "DEMO".
    if (QCompleter *completer = m_company->completer())
        completer->setCaseSensitivity(Qt::CaseSensitive);
    m_company->setMinimumWidth(200);
    m_user = new QLineEdit;
    m_user->setObjectName(u"cxTextEdit1"_s);
    m_password = new QLineEdit;
    m_password->setObjectName(u"cxTextEdit2"_s);
    m_password->setEchoMode(QLineEdit::Password);
    m_remember = new QCheckBox(u"Kullanıcı Bilgilerini Anımsa "_s);
    m_remember->setObjectName(u"cb1"_s);

    auto *group = new QGroupBox(u" Kullanıcı Girişi "_s);
    group->setObjectName(u"cxGroupBox1"_s);
    auto *form = new QFormLayout(group);
    form->addRow(u"Firma Kodu :"_s, m_company);
    form->addRow(u"Kullanıcı Adı:"_s, m_user);
    form->addRow(u"Şifre           :"_s, m_password);
    form->addRow(QString(), m_remember);

    auto *makerName = new QLabel(maker::nameCaps());
    makerName->setObjectName(u"Label20"_s);
    QFont big = makerName->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.35);
    makerName->setFont(big);
    auto *phones = new QLabel(u"Tel : "_s + maker::phone() + u"     Gsm : "_s + maker::mobile());
    phones->setObjectName(u"Label21"_s);

    auto *video = new QPushButton(u"Eğitim Filmini İzlemek İçin Tıklayınız"_s);
    video->setObjectName(u"cxButton4"_s);
    // Not auto-default, so giving this button focus does not take the Enter key away from
    // "&Tamam".
    video->setAutoDefault(false);

    auto *web = linkLabel(u"Label23"_s, maker::webAddress());
    auto *mail = linkLabel(u"Label25"_s, maker::email());
    auto *contact = new QFormLayout;
    contact->addRow(u"Web Sitemiz :"_s, web);
    contact->addRow(u"E-Mail  :"_s, mail);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addSpacing(4);
    layout->addWidget(makerName);
    layout->addWidget(phones);
    layout->addWidget(video);
    layout->addSpacing(4);
    layout->addLayout(buttons);
    layout->addSpacing(4);
    layout->addLayout(contact);
    // SetFixedSize sizes the dialog to its contents and stops the user from resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_ok, &QPushButton::clicked, this, &TFrm_Giris::signIn);
    connect(m_cancel, &QPushButton::clicked, this, &TFrm_Giris::reject);
    connect(video, &QPushButton::clicked, this, &TFrm_Giris::openTrainingVideo);
    // The fields and buttons that take Enter or arrow navigation, and both link labels, pass their
    // events through eventFilter before handling them.
    for (QObject *o : {static_cast<QObject *>(m_company), static_cast<QObject *>(m_user),
                       static_cast<QObject *>(m_password), static_cast<QObject *>(m_ok),
                       static_cast<QObject *>(web), static_cast<QObject *>(mail)})
        o->installEventFilter(this);
    // An editable combo box receives key presses in its inner line edit, so that widget is
    // filtered as well; lineEdit() is null only for a non-editable box.
    if (m_company->lineEdit())
        m_company->lineEdit()->installEventFilter(this);

    m_company->setFocus();
    // The window is sized first so the centring below uses its real width and height. For example,
    // a 300x400 window on a 1920x1080 area at 0,0 has QRect centre 959,539, so its top-left lands
    // at 809,339.
    adjustSize();
    if (const QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

// Fixed text followed by the program version, so every mail names the version it was sent from.
QString TFrm_Giris::mailSubject()
{
    return u"Kavrin Razev Erevovev Irerazoz "_s + maker::version();
}

void TFrm_Giris::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Once per window: showing it again must not reconnect under a signed-in company.
    if (event->spontaneous() || m_shown)
        return;
    m_shown = true;
    // Any failure here (no registry, refused account) is shown and ends the show steps: the
    // window opens with an empty company list and without remembered values.
    runGuarded(this, [this] {
        m_ctx.db = DbSettings::load();
        TFrm_DataModule_Firma *f = m_ctx.firma;
        f->Tbl_Firmalar->close();
        f->Tbl_Kullanicilar->close();
        if (f->IBDatabase->isConnected())
            f->IBDatabase->disconnect();
        m_ctx.db.apply(*f->IBDatabase, m_ctx.db.registryPath());
        f->IBDatabase->connect();
        loadCompanies();
        restoreRemembered();
    });
}

// Reopens the registry's company table and lists every FIRMA_KODU in table order; a duplicated
// code is listed as often as it occurs. The edit text is cleared at the end so that no company
// looks preselected.
void TFrm_Giris::loadCompanies()
{
    Dataset *companies = m_ctx.firma->Tbl_Firmalar;
    companies->open();
    m_company->clear();
    for (companies->first(); !companies->eof(); companies->next())
        m_company->addItem(companies->value(u"FIRMA_KODU"_s).toString());
    m_company->setEditText(QString());
}

// Only the exact text True ticks the box; any other value, or a missing key, counts as not
// remembered. Company and user are restored even when the box is unticked, from whatever the file
// still holds.
void TFrm_Giris::restoreRemembered()
{
    const IniFile ini = acilis();
    const QString animsa = ini.read(kSection, u"ANIMSA"_s);
    const bool remembered = animsa == u"True"_s;
    m_remember->setChecked(remembered);
    m_company->setEditText(ini.read(kSection, u"FIRMA"_s));
    m_user->setText(ini.read(kSection, u"KULLANICI"_s));

    QString password;
    bool noStore = false;
    const QString encoded = ini.read(kSection, u"SIFRE"_s);
    if (!encoded.isEmpty()) {
        // An older settings file keeps the password in the reversible encoding: it moves
        // into the credential store and leaves the file at once.
        password = decodePassword(encoded);
        // When the box is unticked, the decoded password only fills the field and is not stored
        // anywhere.
        if (remembered)
            m_credentials.write(rememberedPasswordKey(), password);
        // The wipe is guarded separately, so a file that cannot be written is reported while the
        // decoded password still fills the field.
        runGuarded(this, [] { acilis().write(kSection, u"SIFRE"_s, QString()); });
    } else if (remembered) {
        // The lookup gives back the secret and a state; NoStore means no credential store is
        // available, which is reported once at the end.
        const CredentialStore::Lookup kept = m_credentials.lookup(rememberedPasswordKey());
        password = kept.secret;
        noStore = kept.state == CredentialStore::Lookup::NoStore;
    }
    m_password->setText(password);

    if (!remembered)
        return;
    // With the password back, Enter alone signs in again; without it the password is what
    // is left to type, and Enter after it signs in.
    if (password.isEmpty())
        m_password->setFocus();
    else
        m_ok->setFocus();
    // Reported only when the box is ticked, because the store is only consulted in that case.
    if (noStore)
        tellPasswordNotKept();
}

void TFrm_Giris::tellPasswordNotKept()
{
    // Shown at most once per dialog, even though both restoreRemembered and remember can ask for
    // it.
    if (m_toldPasswordNotKept)
        return;
    m_toldPasswordNotKept = true;
    servicesOf(this).messages().inform(this, passwordNotKeptText(), u"Bilgi"_s);
}

QString TFrm_Giris::passwordNotKeptText()
{
    return u"Bu bilgisayarda şifreleri saklayacak bir masaüstü parola deposu (anahtarlık) "
           u"bulunamadığı için şifre anımsanamıyor.\nFirma kodu ve kullanıcı adı anımsanır; "
           u"şifreyi her girişte yazınız."_s;
}

void TFrm_Giris::signIn()
{
    // m_busy blocks a second sign-in while one is still running, for example an Enter arriving
    // while a message box from the first attempt is open. The scope guard clears the flag however
    // the method leaves.
    if (m_busy)
        return;
    if (m_signedIn) {
        // The main window is already open (the settings write failed last time): never a
        // second one.
        accept();
        return;
    }
    m_busy = true;
    const auto idle = qScopeGuard([this] { m_busy = false; });

    runGuarded(this, [this] {
        TFrm_DataModule_Firma *f = m_ctx.firma;
        // Both tables are reopened so that companies and users added since the window opened can
        // be found.
        f->Tbl_Kullanicilar->close();
        f->Tbl_Kullanicilar->open();
        f->Tbl_Firmalar->close();
        f->Tbl_Firmalar->open();

        // An unknown company code, or an empty user name or password, ends the attempt without a
        // message and leaves the dialog open.
        if (!f->Tbl_Firmalar->locate(u"FIRMA_KODU"_s, m_company->currentText()))
            return;
        const QString name = m_user->text();
        const QString typed = m_password->text();
        if (name.isEmpty() || typed.isEmpty())
            return;
        // A successful locate leaves Tbl_Kullanicilar on the found row, which checkPassword and
        // upgradeToHash then read.
        if (!f->Tbl_Kullanicilar->locate(u"KULLANICI_ADI"_s, name)) {
            servicesOf(this).messages().error(this, u"Yanlış Kullanıcı Adı"_s, u"Uyarı"_s);
            m_user->setFocus();
            return;
        }
        if (!checkPassword(typed)) {
            servicesOf(this).messages().error(this, u"Yanlış Şifre"_s, u"Uyarı"_s);
            m_password->setFocus();
            return;
        }
        // The user is checked against the registry's tables before the company's own database is
        // opened; the DATA_YOL of the located company row names that database.
        connectCompany(f->Tbl_Firmalar->value(u"DATA_YOL"_s).toString());
        // A missing callback still counts as a sign-in, just without a main window.
        QWidget *main = m_openMainWindow ? m_openMainWindow(m_ctx) : nullptr;
        m_mainWindow = main;
        // Set only after the main window exists, so an exception from connectCompany or the
        // callback leaves the dialog open for another try.
        m_signedIn = true;
    });
    if (!m_signedIn)
        return;
    // The main window is open whatever happens now; a failed write is only reported.
    runGuarded(this, [this] { remember(); });
    accept();
}

// A stored value in hash format is verified against the typed text. Anything else is compared as
// plain text, letter case included: a stored "abc" accepts only "abc" and is then rewritten as a
// hash.
bool TFrm_Giris::checkPassword(const QString &typed)
{
    const QString stored = m_ctx.firma->Tbl_Kullanicilar->value(u"SIFRE"_s).toString();
    if (isPasswordHash(stored))
        return verifyPassword(stored, typed);
    if (stored != typed)
        return false;
    // A password an older version stored as it was: right once, then kept only as a hash.
    // A failed upgrade is reported but does not refuse the right password.
    runGuarded(this, [&] { upgradeToHash(typed); });
    return true;
}

// Writes the new hash through Tbl_Kullanici, a different dataset from the one sign-in reads,
// locating the row by the ID of the current Tbl_Kullanicilar row. The retaining commit or rollback
// keeps the transaction open for the other datasets.
void TFrm_Giris::upgradeToHash(const QString &typed)
{
    TFrm_DataModule_Firma *f = m_ctx.firma;
    const QVariant id = f->Tbl_Kullanicilar->value(u"ID"_s);
    const QString hash = hashPassword(typed);
    Dataset *users = f->Tbl_Kullanici;
    // Recorded so that the dataset is left closed if it was found closed.
    const bool wasOpen = users->isActive();
    users->close();
    users->open();
    try {
        if (!users->locate(u"ID"_s, id))
            return;
        users->edit();
        users->setValue(u"SIFRE"_s, hash);
        users->post();
        f->IBTransaction->commitRetaining();
    } catch (...) {
        // A half-finished edit is cancelled before the rollback. The exception is rethrown so that
        // the guard in checkPassword reports it.
        if (users->isEditing())
            users->cancel();
        f->IBTransaction->rollbackRetaining();
        throw;
    }
    if (!wasOpen)
        users->close();
    // The signed-in user's row shows what is stored now.
    f->Tbl_Kullanicilar->close();
    f->Tbl_Kullanicilar->open();
    f->Tbl_Kullanicilar->locate(u"ID"_s, id);
}

// Disconnects before apply() changes the connection's parameters; companyPath builds the database
// path from the DATA_YOL value.
void TFrm_Giris::connectCompany(const QString &dataYol)
{
    fb::Connection *db = m_ctx.data->Database;
    if (db->isConnected())
        db->disconnect();
    m_ctx.db.apply(*db, m_ctx.db.companyPath(dataYol));
    db->connect();
}

// Runs only after a successful sign-in. When ticked, the password goes to the credential store and
// the file keeps company and user with SIFRE emptied. When unticked, the stored password is
// removed and all four keys are cleared.
void TFrm_Giris::remember()
{
    const QString key = rememberedPasswordKey();
    IniFile ini = acilis();
    if (m_remember->isChecked()) {
        // Only where a store keeps the password is it remembered; the file never holds it.
        if (!m_credentials.write(key, m_password->text()))
            tellPasswordNotKept();
        ini.write(kSection, u"ANIMSA"_s, u"True"_s);
        ini.write(kSection, u"FIRMA"_s, m_company->currentText());
        ini.write(kSection, u"KULLANICI"_s, m_user->text());
        ini.write(kSection, u"SIFRE"_s, QString());
    } else {
        m_credentials.remove(key);
        ini.write(kSection, u"ANIMSA"_s, u"False"_s);
        ini.write(kSection, u"FIRMA"_s, QString());
        ini.write(kSection, u"KULLANICI"_s, QString());
        ini.write(kSection, u"SIFRE"_s, QString());
    }
}

// The video file is looked up in the program folder.
void TFrm_Giris::openTrainingVideo()
{
    shell().openFile(joinPath(programDir(), maker::trainingVideo()));
}

void TFrm_Giris::openWebSite()
{
    shell().openUrl(QUrl(maker::webUrl()));
}

void TFrm_Giris::writeMail()
{
    shell().mailTo(maker::email(), mailSubject());
}

// A left click on a link label opens that label's action, matched by object name. A key press
// moves focus down the form on Enter (or Down from the user name) and back on Up. Enter in the
// password field or on the button signs in. Handled events return true so the widget never sees
// them; everything else goes to QDialog.
bool TFrm_Giris::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *m = static_cast<QMouseEvent *>(event);
        if (m->button() == Qt::LeftButton) {
            if (watched->objectName() == u"Label23"_s) {
                openWebSite();
                return true;
            }
            if (watched->objectName() == u"Label25"_s) {
                writeMail();
                return true;
            }
        }
        // A release with another mouse button, or on any other widget, is passed on unchanged.
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *k = static_cast<QKeyEvent *>(event);
    // Enter in the company box only moves on to the user name and never signs in.
    if (watched == m_company || watched == m_company->lineEdit()) {
        if (isEnter(k)) {
            m_user->setFocus();
            return true;
        }
    } else if (watched == m_user) {
        if (isEnter(k) || k->key() == Qt::Key_Down) {
            m_password->setFocus();
            return true;
        }
        if (k->key() == Qt::Key_Up) {
            m_company->setFocus();
            return true;
        }
    } else if (watched == m_password) {
        if (k->key() == Qt::Key_Up) {
            m_user->setFocus();
            return true;
        }
        if (isEnter(k)) {
            // Goes through the button's clicked signal, the same path a mouse click takes.
            m_ok->click();
            return true;
        }
    } else if (watched == m_ok) {
        if (isEnter(k)) {
            m_ok->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ks
