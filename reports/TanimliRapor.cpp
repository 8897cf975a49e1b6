/*
 * Provides the template chooser: a drive combo, a folder tree backed by a QFileSystemModel and a
 * list of .fr3 files in the chosen folder. Printing a file calls prepareUserTemplate and then the
 * module's preview. showFolder stores the folder in m_folder, points the model at it and refills
 * the file list. The model loads folders in the background, so revealFolder runs again on each
 * directoryLoaded until the folder's index exists, then selects and expands it. Print and
 * double-click both go through runGuarded, so a failure shows the error and leaves the dialog
 * open.
 */
#include "reports/TanimliRapor.h"
#include "platform/services.h"

#include "data/DataModul.h"
#include "data/dataset.h"
#include "data/session.h"
#include "platform/errorhandler.h"
#include "platform/paths.h"
#include "reports/DtModulRapor.h"
#include "reports/noteprint.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace ks {

// dm is used without a null check, so the session must have a data module here. Because this
// binding runs after the note routine, Fr_Rapor always ends up bound to the balance list, whatever
// the routine bound it to.
void prepareUserTemplate(TFrm_DataModule_Rapor &rapor, const QString &path)
{
    Session &ctx = rapor.session();
    // The note print routine's re-reads and bindings; it also re-opens the marked notes' count
    // and total, so a note template printed from here shows the same figures as from its menu.
    prepareNotePrintWithTemplate(rapor, path);
    TFrm_DataModule *dm = ctx.data;
    // Closing and reopening makes the balance list read its data again before it is bound.
    dm->Tbl_Bakiye_Listesi->close();
    dm->Tbl_Bakiye_Listesi->open();
    rapor.Fr_Rapor.bindTo(dm->Ds_Bakiye_Listesi);
}

QString TFRMTANIMLIRAPOR::startFolder(Mode mode)
{
    // NoteTemplates starts in Rapor/Sablon; any other mode starts in Rapor.
    return mode == NoteTemplates ? TFrm_DataModule_Rapor::sablonFolder()
                                 : TFrm_DataModule_Rapor::raporFolder();
}

TFRMTANIMLIRAPOR::TFRMTANIMLIRAPOR(TFrm_DataModule_Rapor &rapor, Mode mode, QWidget *parent)
    : QDialog(parent), m_rapor(rapor)
{
    attachServices(this, rapor.session().services);
    setObjectName(QStringLiteral("FRMTANIMLIRAPOR"));
    setWindowTitle(QStringLiteral("Çıktı Tasarla"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(448, 483);

    m_drives = new QComboBox(this);
    m_drives->setObjectName(QStringLiteral("DriveComboBox1"));
    // Drives are shown upper-cased, while the item data keeps the path as reported for showFolder.
    for (const QFileInfo &d : QDir::drives())
        m_drives->addItem(d.absolutePath().toUpper(), d.absolutePath());

    m_dirs = new QFileSystemModel(this);
    // The tree shows only folders, without "." and "..".
    m_dirs->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // An empty root path lets index(m_folder) find any path on the file system.
    m_dirs->setRootPath(QString());
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("DirectoryListBox1"));
    m_tree->setModel(m_dirs);
    // Only the name column stays visible.
    for (int c = 1; c < m_dirs->columnCount(); ++c)
        m_tree->hideColumn(c);
    m_tree->header()->hide();

    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("FileListBox1"));

    auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    QPushButton *print = button("cxButton1", QStringLiteral("Yazdır"));
    QPushButton *design = button("cxButton2", QStringLiteral("Çıktı Tasarla"));
    QPushButton *back = button("cxButton3", QStringLiteral("Geri Dön"));
    // The designer is not part of this program yet; the button says so by being disabled.
    design->setEnabled(false);
    design->setToolTip(QStringLiteral("Rapor tasarımcısı bu sürümde yok."));

    auto *left = new QVBoxLayout;
    left->addWidget(m_drives);
    left->addWidget(m_tree, 1);
    left->addWidget(m_files, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(print);
    right->addWidget(design);
    right->addWidget(back);
    right->addStretch();
    auto *lay = new QHBoxLayout(this);
    lay->addLayout(left, 1);
    lay->addLayout(right);

    // The folder model fills itself in the background: show the folder once it is known.
    connect(m_dirs, &QFileSystemModel::directoryLoaded, this, [this] { revealFolder(); });
    connect(m_drives, &QComboBox::activated, this,
            [this](int i) { showFolder(m_drives->itemData(i).toString()); });
    connect(m_tree, &QTreeView::clicked, this,
            [this](const QModelIndex &i) { showFolder(m_dirs->filePath(i)); });
    connect(print, &QPushButton::clicked, this,
            [this] { runGuarded(this, [this] { printSelected(); }); });
    connect(m_files, &QListWidget::itemDoubleClicked, this,
            [this] { runGuarded(this, [this] { printSelected(); }); });
    connect(back, &QPushButton::clicked, this, &QDialog::accept);

    // Called last, once the widgets and connections exist.
    showFolder(startFolder(mode));
}

void TFRMTANIMLIRAPOR::showFolder(const QString &folder)
{
    m_folder = folder;
    m_dirs->setRootPath(folder); // loads that folder first
    // If the folder is not loaded yet this returns at once, and the directoryLoaded connection
    // retries later.
    revealFolder();
    m_files->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    // Both spellings are listed so upper-case extensions show on case-sensitive file systems;
    // names are sorted ignoring case.
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("*.fr3"), QStringLiteral("*.FR3")}, QDir::Files,
                               QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(icon, name, m_files);
        item->setToolTip(QDir(folder).filePath(name));
    }
    // The first file is preselected, so "Yazdır" works without a click.
    if (m_files->count() > 0)
        m_files->setCurrentRow(0);
}

void TFRMTANIMLIRAPOR::revealFolder()
{
    const QModelIndex index = m_dirs->index(m_folder);
    if (!index.isValid())
        return;
    m_tree->setCurrentIndex(index);
    m_tree->expand(index);
    m_tree->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

QString TFRMTANIMLIRAPOR::selectedFile() const
{
    const QListWidgetItem *item = m_files->currentItem();
    // Joined with m_folder, which showFolder sets before it refills the list, so the name and the
    // folder always belong together.
    return item ? QDir(m_folder).filePath(item->text()) : QString();
}

void TFRMTANIMLIRAPOR::printSelected()
{
    // No file or a vanished one: the engine is emptied and the preview shows an empty report.
    prepareUserTemplate(m_rapor, selectedFile());
    m_rapor.showReport(this);
}

} // namespace ks
