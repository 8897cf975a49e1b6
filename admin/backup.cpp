/*
 * Backs up the signed-in company's data database into a dated folder through the server's backup
 * service, and builds that folder's name and the file's name. Each show made by the program works
 * out the folder from the services' clock, creates it and fills the labels. runBackup copies the
 * connection's details into a request, disconnects and runs the backup. Each output line goes to
 * the progress label and steps the bar. While a run is under way the button is disabled and reject
 * does nothing.
 */
#include "admin/backup.h"

#include "data/DataModul.h"
#include "data/backupservice.h"
#include "data/connection.h"
#include "data/datamodul_firma.h"
#include "data/dataset.h"
#include "data/session.h"
#include "platform/errorhandler.h"
#include "platform/maker.h"
#include "platform/paths.h"
#include "platform/services.h"

#include <QDateTime>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ks {

// QChar::toUpper maps both ı and i to plain I, so the ı step's key catches both letters. Each step
// goes over the whole string before the next step starts.
QString replaceTurkishLetters(const QString &text)
{
    // Order matters: after İ has become I, the ı step turns every I and i into i.
    static const std::pair<char16_t, char16_t> steps[] = {{u'Ş', u'S'}, {u'İ', u'I'}, {u'ı', u'i'},
                                                          {u'Ğ', u'G'}, {u'Ü', u'U'}, {u'Ç', u'C'}};
    QString out = text;
    for (const auto &[from, to] : steps) {
        const QChar key = QChar(from).toUpper();
        for (QChar &c : out)
            if (c.toUpper() == key)
                c = QChar(to);
    }
    return out;
}

// The year passes through the replacement unchanged because it has only digits. A February date in
// a Turkish locale ends in Yedekler/<year>/Subat.
QString backupFolderFor(const QString &programDir, const QDate &date, const QLocale &locale)
{
    return joinPath(programDir, u"Yedekler"_s, replaceTurkishLetters(QString::number(date.year())),
                    replaceTurkishLetters(locale.monthName(date.month(), QLocale::LongFormat)));
}

// A time of 14:05:09 gives the prefix "140509.", followed by the day, month and year with leading
// zeros.
QString backupFileName(const QDateTime &when, const QString &dataYol)
{
    return when.toString(u"HHmmss.dd.MM.yyyy"_s) + u".FK."_s + dataYol + u".fbk"_s;
}

// With no close box, Escape is the only way to close the window other than the buttons, and it
// goes through reject.
TFrm_Backup::TFrm_Backup(Session &ctx, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctx(ctx)
{
    attachServices(this, ctx.services);
    setObjectName(u"Frm_Backup"_s);
    setWindowTitle(u"Yedekleme"_s);

    auto *heading = new QLabel(u"Veri Tabanı Yedekleme İşlemi :"_s);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    heading->setFont(bold);
    auto *explanation =
        new QLabel(u"Veritabanı yedekleme işlemi ile şu anda üzerinde çalıştığınız veritabanının "
                   "tüm bilgilerini yedekleyebilirsiniz."_s);
    explanation->setWordWrap(true);

    m_dataYol = new QLabel;
    m_dataYol->setObjectName(u"dataYolValue"_s);
    m_databasePath = new QLabel;
    m_databasePath->setObjectName(u"databasePathValue"_s);
    m_folderLabel = new QLabel;
    m_folderLabel->setObjectName(u"backupFolderValue"_s);
    for (QLabel *value : {m_dataYol, m_databasePath, m_folderLabel}) {
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);
        value->setMinimumWidth(420);
        value->setFont(bold);
    }
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(u"Yedeklenecek Dosya :"_s, m_dataYol);
    form->addRow(u"Dosya Yolu :"_s, m_databasePath);
    form->addRow(u"Yedekleme Dosya Yolu :"_s, m_folderLabel);

    m_progressLine = new QLabel(u"..."_s);
    m_progressLine->setObjectName(u"progressLine"_s);
    m_progressLine->setMinimumWidth(460);
    m_bar = new QProgressBar;
    m_bar->setObjectName(u"progressBar"_s);
    // The 0..10 range is a cycling activity indicator, not a percentage; advanceBar wraps it
    // around.
    m_bar->setRange(0, 10);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);

    m_backupButton = new QPushButton(u"&Yedekle"_s);
    m_backupButton->setObjectName(u"cxButton2"_s);
    m_cancelButton = new QPushButton(u"İ&ptal"_s);
    m_cancelButton->setObjectName(u"cxButton1"_s);
    // Enter starts a backup.
    m_backupButton->setDefault(true);
    connect(m_backupButton, &QPushButton::clicked, this, &TFrm_Backup::runBackup);
    connect(m_cancelButton, &QPushButton::clicked, this, &TFrm_Backup::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_backupButton);
    buttons->addWidget(m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(explanation);
    layout->addSpacing(6);
    layout->addLayout(form);
    layout->addSpacing(6);
    layout->addWidget(m_progressLine);
    layout->addWidget(m_bar);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Everything is worked out again on each show made by the program, so the folder follows the
// clock's current day. An inactive or empty company table leaves the file label blank.
void TFrm_Backup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    prepareFolder();
    Dataset *company = m_ctx.firma->Tbl_Firmalar;
    m_dataYol->setText(company->isActive() && company->recNo() >= 0
                           ? company->value(u"DATA_YOL"_s).toString()
                           : QString());
    m_databasePath->setText(m_ctx.data->Database->databaseName());
    m_folderLabel->setText(QDir::toNativeSeparators(m_folder));
    m_bar->setValue(0);
}

void TFrm_Backup::prepareFolder()
{
    // A folder that cannot be made shows up later as the service's error.
    m_folder = backupFolderFor(programDir(), servicesOf(this).clock().today());
    QDir().mkpath(m_folder);
}

// The bar counts 1..10 and then starts over: at 10 it is reset to 0 and the step brings it to 1,
// so it never stays empty while lines arrive.
void TFrm_Backup::advanceBar()
{
    if (m_bar->value() >= m_bar->maximum())
        m_bar->setValue(0);
    m_bar->setValue(m_bar->value() + 1);
}

void TFrm_Backup::setRunning(bool running)
{
    m_running = running;
    m_backupButton->setEnabled(!running);
}

// A call made while a run is under way returns at once.
void TFrm_Backup::runBackup()
{
    if (m_running)
        return;
    setRunning(true);
    QString path;
    const bool done = runGuarded(this, [&] {
        const Dataset *company = m_ctx.firma->Tbl_Firmalar;
        const QString dataYol = company->value(u"DATA_YOL"_s).toString();
        // The file name takes the clock's current time, so two runs in different seconds write
        // different files.
        path = m_folder + u'/' + backupFileName(servicesOf(this).clock().now(), dataYol);
        fb::Connection *db = m_ctx.data->Database;
        fb::BackupRequest request;
        request.server = db->server();
        request.user = db->user();
        // All connection details are copied into the request before disconnect.
        request.password = db->password();
        request.database = db->databaseName();
        request.backupFile = path;
        db->disconnect();
        fb::runBackup(request, [this](const QString &line) {
            m_progressLine->setText(line);
            advanceBar();
        });
    });
    // This runs after both success and failure, making the button usable again and emptying the
    // bar.
    setRunning(false);
    m_bar->setValue(0);
    if (!done)
        return;
    // lastBackupPath changes only after a successful run.
    m_lastPath = path;
    m_progressLine->clear();
    servicesOf(this).messages().inform(this, u"Yedekleme Tamamlandı"_s, maker::appTitle());
    accept();
}

// A run cannot be cancelled from here, so Escape and İptal are ignored while it lasts.
void TFrm_Backup::reject()
{
    // A run cannot be stopped; the window closes by itself when it ends.
    if (m_running)
        return;
    QDialog::reject();
}

} // namespace ks
