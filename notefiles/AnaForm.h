#pragma once

#include "notefiles/commandid.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QToolBar;
class QWidget;

namespace ks {

struct Session;
class DataGrid;
class Dataset;
class PropertyGrid;
class TFrm_DataModule;

// The main window: the note file editor on the left, the notes and collections, the debtor
// register and the note print settings at the top right, the lists at the bottom right, and
// every command of the program in its menus, toolbar and buttons.
//
// Every menu item and toolbar button is a QAction, every button a QToolButton, named after
// its component (dxBarButton8, dxBarLargeButton8, cxButton10, ...). A command that lives in
// another part of the program is attached by its CommandId with setCommandHandler(); until
// then it is shown disabled.
class TFRMANAFORM : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFRMANAFORM(Session &ctx, QWidget *parent = nullptr);
    ~TFRMANAFORM() override;

    // ---- collaborators ----
    // Shown modally after the company database was disconnected by "Programdan Çıkış".
    void setOfferBackup(std::function<void()> offerBackup);
    // The instalment plan window ("Sıralı Senet Ekle"), shown modally.
    void setOpenInstalmentPlan(std::function<void()> openInstalmentPlan);
    // Windows opened right after the first show, by the start-up and guide switches.
    void setStartupWindows(std::function<void()> dueNotes, std::function<void()> guide);
    // Attaches a command to its menu item, toolbar button or button and enables it. A command
    // whose component this window does not have is a programming error: std::logic_error.
    void setCommandHandler(CommandId id, std::function<void()> handler);
    // The list tabs' own commands, on menu items and buttons they create or own.
    void setListCommand(const QString &componentName, std::function<void()> handler);
    bool hasCommand(CommandId id) const;
    bool hasCommand(const QString &componentName) const;
    // Runs the command of a component as a click would, under the general error handler.
    void runCommand(CommandId id);
    void runCommand(const QString &componentName);

    // The tabs, by what they show.
    enum class UpperPage { NoteFile = 0, Debtors = 1, NoteSettings = 2 };
    enum class LowerPage { NoteFiles = 0, DueNotes = 1, AllNotes = 2 };
    void showUpperPage(UpperPage page);
    void showLowerPage(LowerPage page);

    // ---- window state ----
    // 1 while the note file work holds anything unsaved: an edit in the editor or the grids,
    // or any row written but not yet committed on the shared transaction (notes of a plan, a
    // collection, a paid mark, a deletion, a take-over, a remark). Add, change, exit and
    // closing the window ask the save question then.
    int noteFileChanged() const;
    void setNoteFileChanged(int value) { m_noteFileChanged = value; }
    int noteSettingsChanged() const { return m_noteSettingsChanged; }
    void setNoteSettingsChanged(int value) { m_noteSettingsChanged = value; }
    QString startupSwitch() const { return m_startupSwitch; } // acilis.ini VADE_LISTE/DURUM
    QString guideSwitch() const { return m_guideSwitch; }     // acilis.ini KULLANIM/DURUM
    // After show: the due-notes window, then the first-use guide, each under its switch.
    void openStartupWindows();

    // ---- parts, for the other windows and for tests ----
    QAction *action(const QString &name) const;
    PropertyGrid *noteFileEditor() const { return m_editor; }       // cxDBVerticalGrid1
    DataGrid *noteFileList() const { return m_noteFileList; }       // cxGrid2
    DataGrid *notesGrid() const { return m_notesGrid; }             // cxGrid4
    DataGrid *collectionsGrid() const { return m_collectionsGrid; } // cxGrid1
    DataGrid *debtorGrid() const { return m_debtorGrid; }           // cxGrid3
    DataGrid *dueGrid() const { return m_dueGrid; }                 // cxGrid5
    DataGrid *allNotesGrid() const { return m_allNotesGrid; }       // cxGrid6
    QTabWidget *upperPages() const { return m_upperPages; }         // cxPageControl1
    QTabWidget *lowerPages() const { return m_lowerPages; }         // cxPageControl2
    QLabel *statusPanel(int index) const { return m_panels.value(index); }
    QString balanceText() const; // the collections footer under "Tarih"

    // ---- commands ----
    void addNoteFile();              // "Kayıt Ekle"
    void changeNoteFile();           // "Kayıt Değiştir"
    bool saveNoteFile();             // "Kaydet"; false when refused (checkDebtorNames)
    void cancelNoteFile();           // "Vazgeç"
    void deleteNoteFile();           // "Kayıt Sil"
    void exitProgram();              // "Programdan Çıkış"
    void queryIdentityNumber();      // "Kimlik Sorgula"
    void addSingleNote();            // "Senet Ekle (Tek Senet)"
    void openInstalmentPlanWindow(); // "Senet Ekle (Sıralı Senet)"
    void deleteNote();               // "Senet Sil"
    void deleteAllNotes();           // "Senet Sil Tümü"
    void copyNote();                 // "Senet" over "Kopyala"
    void markNotePaid();             // "Senet Ödendi"
    void markNoteUnpaid();           // "Senet Ödenmedi"
    void addCollection();            // "Tahsilat Ekle"
    void deleteCollection();         // "Tahsilat Sil"
    void takeOverDebtor();           // "<< Borçlu Seç", double-click or Enter on the debtor list
    void showNotesTab();             // "Senet Bilgisine Git"
    void updateClock();              // status panel 7

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // layout
    void buildMenus();
    void buildToolBar();
    void buildCentral();
    QWidget *buildLeftPanel();
    QWidget *buildNotesPage();
    QWidget *buildDebtorPage();
    QWidget *buildLowerPage(int index);
    void buildStatusBar();
    void buildEditorRows();
    QAction *makeAction(const QString &name, const QString &caption);
    QWidget *makeButton(const QString &name, const QString &caption, const QIcon &icon,
                        QMenu *menu = nullptr);
    void command(const QString &name, std::function<void()> handler);

    // creation and show
    void creationSteps();
    void placeOnWorkArea();
    void showSteps();
    void loadSpecialCodes();
    void fillStatusPanels();

    // helpers
    // The save question; false when the user answered Yes and the save was refused.
    bool pendingChangesQuestion();
    // A note file is stored only with its debtor's name; false (with the message, the editor
    // open on that note file and nothing committed) when one lacks it.
    bool checkDebtorNames();
    bool requireNoteFile();
    void reReadNoteFile();
    void updateBalance();
    void onUpperPageChanged(int index);
    void popupAtMouse(QMenu *menu);

    Session &m_ctx;
    TFrm_DataModule *m_dm;
    QHash<QString, std::function<void()>> m_handlers;
    QHash<QString, QWidget *> m_buttons; // buttons of the tabs, by component name
    std::function<void()> m_offerBackup;
    std::function<void()> m_openInstalmentPlan;
    std::function<void()> m_dueNotesWindow;
    std::function<void()> m_guideWindow;

    int m_noteFileChanged = 0;
    QList<qint64> m_addedNoteFiles; // by "Kayıt Ekle" since the last save or cancel
    bool m_exiting = false;         // "Programdan Çıkış" has done its steps
    int m_noteSettingsChanged = 0;
    QString m_startupSwitch;
    QString m_guideSwitch;
    bool m_shown = false;
    bool m_placed = false;

    QMenu *m_menuDosya = nullptr;
    QMenu *m_menuIslemler = nullptr;
    QMenu *m_menuYazdir = nullptr;
    QMenu *m_menuRapor = nullptr;
    QMenu *m_menuAyarlar = nullptr;
    QMenu *m_menuYardim = nullptr;
    QToolBar *m_toolBar = nullptr;
    PropertyGrid *m_editor = nullptr;
    DataGrid *m_noteFileList = nullptr;
    DataGrid *m_notesGrid = nullptr;
    DataGrid *m_collectionsGrid = nullptr;
    DataGrid *m_debtorGrid = nullptr;
    DataGrid *m_dueGrid = nullptr;
    DataGrid *m_allNotesGrid = nullptr;
    QTabWidget *m_upperPages = nullptr;
    QTabWidget *m_lowerPages = nullptr;
    QHash<int, QLabel *> m_panels;
    QTimer *m_clock = nullptr;
};

} // namespace ks
