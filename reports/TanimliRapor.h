#pragma once

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QListWidget;
class QPushButton;
class QTreeView;

namespace ks {

class TFrm_DataModule_Rapor;

// "Çıktı Tasarla": any template file on disk, printed with the current note file's data.
class TFRMTANIMLIRAPOR : public QDialog
{
    Q_OBJECT
public:
    enum Mode { NoteTemplates = 1, ReportTemplates = 2 };

    TFRMTANIMLIRAPOR(TFrm_DataModule_Rapor &rapor, Mode mode, QWidget *parent = nullptr);

    static QString startFolder(Mode mode);
    QString folder() const { return m_folder; }
    QString selectedFile() const; // full path; empty when the list is empty
    QListWidget *fileList() const { return m_files; }
    void showFolder(const QString &folder);

    void printSelected(); // "Yazdır"

private:
    void revealFolder();

    TFrm_DataModule_Rapor &m_rapor;
    QString m_folder;
    QComboBox *m_drives = nullptr;
    QTreeView *m_tree = nullptr;
    QFileSystemModel *m_dirs = nullptr;
    QListWidget *m_files = nullptr;
};

// The print of "Yazdır" up to the preview: re-reads, binds and loads `path`.
void prepareUserTemplate(TFrm_DataModule_Rapor &rapor, const QString &path);

} // namespace ks
