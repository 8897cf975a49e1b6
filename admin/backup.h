#pragma once

#include <QDialog>
#include <QLocale>
#include <QString>

class QDate;
class QDateTime;
class QLabel;
class QProgressBar;
class QPushButton;

namespace ks {

struct Session;

// Folder names free of Turkish letters: Ş İ ı Ğ Ü Ç become S I i G U C, in that order, each
// found without regard to case. Since ı and I share their upper case, every I and i ends up
// as i ("Şubat" -> "Subat", "Ağustos" -> "AGustos", "Eylül" -> "EylUl", "Kasım" -> "Kasim").
QString replaceTurkishLetters(const QString &text);

// programDir/Yedekler/<year>/<month's full name in locale>, letters replaced; no final separator.
QString backupFolderFor(const QString &programDir, const QDate &date,
                        const QLocale &locale = QLocale());
// "HHmmss.dd.MM.yyyy.FK.<dataYol>.fbk".
QString backupFileName(const QDateTime &when, const QString &dataYol);

// Backs up the signed-in company's data database into the dated folder under the program
// folder, through the database server's backup service. Offered on leaving the program.
class TFrm_Backup : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Backup(Session &ctx, QWidget *parent = nullptr);

    QString backupFolder() const { return m_folder; }
    // The file the last successful run wrote; empty before.
    QString lastBackupPath() const { return m_lastPath; }
    bool isRunning() const { return m_running; }

    // "&Yedekle": one run, then the completion message and the window closes. An error is
    // shown and the window stays ready for another try.
    void runBackup();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void prepareFolder();
    void advanceBar();
    void setRunning(bool running);

    Session &m_ctx;
    QLabel *m_dataYol;
    QLabel *m_databasePath;
    QLabel *m_folderLabel;
    QLabel *m_progressLine;
    QProgressBar *m_bar;
    QPushButton *m_backupButton;
    QPushButton *m_cancelButton;
    QString m_folder;
    QString m_lastPath;
    bool m_running = false;
};

} // namespace ks
