// The main window's menu bar and toolbar.
#include "notefiles/AnaForm.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// One entry of a menu. name is the component name: the action's name and the key under which its
// handler is kept in m_handlers. shortcut is key sequence text and is left out for most entries.
struct Item
{
    const char16_t *name; // empty: a separator
    const char16_t *caption;
    const char *shortcut = nullptr;
};

// An empty name means a separator; the caption of a separator is not read.
const Item kSep{u"", u""};

} // namespace

// The handlers of this window go into m_handlers before any menu item below is made. The menu item
// (dxBarButtonN) and the toolbar button (dxBarLargeButtonN) of the same command are separate
// components, so each gets its own entry. Items missing from this list, such as dxBarButton6,
// dxBarButton65 and the print and report items, get no handler from this function.
void TFRMANAFORM::buildMenus()
{
    // The commands of this window; the others are attached later by name.
    const QList<QPair<QString, std::function<void()>>> own = {
        {u"dxBarButton8"_s, [this] { addNoteFile(); }},
        {u"dxBarButton3"_s, [this] { changeNoteFile(); }},
        {u"dxBarButton13"_s, [this] { deleteNoteFile(); }},
        {u"dxBarButton1"_s, [this] { saveNoteFile(); }},
        {u"dxBarButton2"_s, [this] { cancelNoteFile(); }},
        {u"dxBarButton5"_s, [this] { exitProgram(); }},
        {u"dxBarButton4"_s, [this] { addSingleNote(); }},
        {u"dxBarButton15"_s, [this] { deleteNote(); }},
        {u"dxBarButton60"_s, [this] { deleteAllNotes(); }},
        {u"dxBarButton61"_s, [this] { markNotePaid(); }},
        {u"dxBarButton62"_s, [this] { markNoteUnpaid(); }},
        {u"dxBarButton63"_s, [this] { addCollection(); }},
        {u"dxBarButton64"_s, [this] { deleteCollection(); }},
        {u"dxBarLargeButton8"_s, [this] { addNoteFile(); }},
        {u"dxBarLargeButton3"_s, [this] { changeNoteFile(); }},
        {u"dxBarLargeButton11"_s, [this] { deleteNoteFile(); }},
        {u"dxBarLargeButton1"_s, [this] { saveNoteFile(); }},
        {u"dxBarLargeButton2"_s, [this] { cancelNoteFile(); }},
        {u"dxBarLargeButton5"_s, [this] { exitProgram(); }},
        {u"dxBarLargeButton15"_s, [this] { queryIdentityNumber(); }},
        {u"dxBarLargeButton4"_s, [this] { popupAtMouse(m_menuIslemler); }},
        {u"dxBarLargeButton9"_s, [this] { popupAtMouse(m_menuYazdir); }},
        {u"dxBarLargeButton7"_s, [this] { popupAtMouse(m_menuRapor); }},
    };
    // insert replaces a handler already stored under the same name, so the last entry for a name
    // wins.
    for (const auto &[name, handler] : own)
        m_handlers.insert(name, handler);

    QMenuBar *bar = menuBar();
    bar->setObjectName(u"dxBarManager1Bar1"_s);
    // Builds one top-level menu of the bar in the given order: a separator for each empty name,
    // otherwise an action made by makeAction from the component name and caption, with its
    // shortcut when one is given.
    auto menu = [&](const QString &name, const QString &title, const QList<Item> &items) {
        QMenu *m = bar->addMenu(title);
        m->setObjectName(name);
        for (const Item &it : items) {
            // kSep's empty literal gives an empty view; any entry with a name becomes an action.
            if (QStringView(it.name).isEmpty()) {
                m->addSeparator();
                continue;
            }
            QAction *a = makeAction(QString::fromUtf16(it.name), QString::fromUtf16(it.caption));
            if (it.shortcut)
                a->setShortcut(QKeySequence(QString::fromLatin1(it.shortcut)));
            m->addAction(a);
        }
        return m;
    };
    m_menuDosya = menu(u"dxBarSubItem1"_s, u"Dosya"_s,
                       {{u"dxBarButton8", u"Kayıt Ekle", "F5"},
                        {u"dxBarButton3", u"Kayıt Değiştir", "F6"},
                        {u"dxBarButton13", u"Kayıt Sil", "F7"},
                        kSep,
                        {u"dxBarButton1", u"Kaydet", "F2"},
                        {u"dxBarButton2", u"Vazgeç", "F3"},
                        kSep,
                        {u"dxBarButton5", u"Programdan Çıkış", "Esc"}});
    // m_menuIslemler is kept because buildToolBar uses it as the drop-down of dxBarLargeButton4,
    // and that button's own handler opens it at the mouse.
    m_menuIslemler = menu(u"dxBarSubItem2"_s, u"İşlemler"_s,
                          {{u"dxBarButton4", u"Senet Ekle (Tek Senet)"},
                           {u"dxBarButton6", u"Senet Ekle (Sıralı Senet)"},
                           kSep,
                           {u"dxBarButton15", u"Senet Sil"},
                           {u"dxBarButton60", u"Senet Sil Tümü"},
                           kSep,
                           {u"dxBarButton61", u"Senet Ödendi"},
                           {u"dxBarButton62", u"Senet Ödenmedi"},
                           kSep,
                           {u"dxBarButton63", u"Tahsilat Ekle"},
                           {u"dxBarButton64", u"Tahsilat Sil"},
                           kSep,
                           {u"dxBarButton65", u"Senet Ayarları"}});
    // None of these print items is in the list of this window's own commands.
    m_menuYazdir = menu(u"dxBarSubItem3"_s, u"Senet Yazdır"_s,
                        {{u"dxBarButton11", u"Senet A4"},
                         {u"dxBarButton47", u"Senet A4 Resimli"},
                         {u"dxBarButton18", u"Senet A4 Üçlü"},
                         {u"dxBarButton19", u"Senet A4 Üçlü Resimli"},
                         {u"dxBarButton38", u"Senet A4 (Döviz)"},
                         {u"dxBarButton48", u"Senet A4 Resimli (Döviz)"},
                         kSep,
                         {u"dxBarButton45", u"Senet A5"},
                         {u"dxBarButton49", u"Senet A5 Resimli"},
                         {u"dxBarButton46", u"Senet A5 (Döviz)"},
                         {u"dxBarButton50", u"Senet A5  Resimli (Döviz)"},
                         kSep,
                         {u"dxBarButton51", u"Senet Sürekli Form"},
                         {u"dxBarButton52", u"Senet Sürekli Form (Döviz)"},
                         kSep,
                         {u"dxBarButton37", u"Senet Matbu"},
                         {u"dxBarButton10", u"Senet Matbu (Döviz)"},
                         kSep,
                         {u"dxBarButton21", u"Şablon-1"},
                         {u"dxBarButton22", u"Şablon-2"},
                         {u"dxBarButton23", u"Şablon-3"},
                         {u"dxBarButton24", u"Şablon-4"},
                         {u"dxBarButton25", u"Şablon-5"},
                         kSep,
                         {u"dxBarButton28", u"Sözleşme ve Tekli Senet"},
                         {u"dxBarButton27", u"Muacceliyet ve Gecikme Faizi Sözleşmesi"},
                         kSep,
                         {u"dxBarButton12", u"Çıktı Tasarla"}});
    // As with the print menu, the report items have no handler from buildMenus.
    m_menuRapor = menu(u"dxBarSubItem4"_s, u"Rapor"_s,
                       {{u"dxBarButton41", u"Tahsilat Makbuzu"},
                        {u"dxBarButton39", u"Tahsilat Makbuzu (Döviz)"},
                        kSep,
                        {u"dxBarButton53", u"Tahsilat Analiz Raporu"},
                        {u"dxBarButton40", u"Ödeme Planı"},
                        {u"dxBarButton54", u"İhtarname"},
                        {u"dxBarButton55", u"Zarf Yazdır"},
                        kSep,
                        {u"dxBarButton44", u"Vadesi Gelenler Senetler"},
                        {u"dxBarButton57", u"Günlük Rapor"},
                        {u"dxBarButton69", u"Bakiye Listesi"},
                        kSep,
                        {u"dxBarButton20", u"Çıktı Tasarla"}});
    m_menuAyarlar = menu(u"dxBarSubItem5"_s, u"Ayarlar"_s,
                         {{u"dxBarButton9", u"Genel Tanımlar"},
                          kSep,
                          {u"dxBarButton16", u"Firma Tanımları"},
                          {u"dxBarButton17", u"Kullanıcı Tanımları"}});
    m_menuYardim = menu(u"dxBarSubItem6"_s, u"Yardım"_s,
                        {{u"dxBarButton68", u"Eğitim Videosu"},
                         {u"dxBarButton26", u"İlk Kullanım Bilgisi"},
                         kSep,
                         {u"dxBarButton7", u"Kavrin Yazılım Web Sayfası"},
                         {u"dxBarButton66", u"Kavrin Yazılım'a E-Mail Gönder"},
                         kSep,
                         {u"dxBarButton14", u"Kavrin Yazılım  Hakkında"},
                         kSep,
                         {u"dxBarButton67", u"Programın Çalıştığı Klasör"}});
}

// Must run after buildMenus. Three buttons take m_menuIslemler, m_menuYazdir and m_menuRapor as
// drop-downs; before buildMenus those are nullptr, and the buttons would be made without menus.
void TFRMANAFORM::buildToolBar()
{
    // The toolbar is fixed: it cannot be moved, floated or hidden, because its context menu is
    // blocked and its toggle action is not shown.
    m_toolBar = new QToolBar(u"Araçlar"_s, this);
    m_toolBar->setObjectName(u"dxBarManager1Bar2"_s);
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(32, 32));
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    m_toolBar->toggleViewAction()->setVisible(false);

    QStyle *st = style();
    // An action is made by name, exactly like a menu item. With a drop-down, the button gets
    // MenuButtonPopup: the main part triggers the action, which for dxBarLargeButton4, 9 and 7
    // opens the same menu at the mouse, and the arrow opens the menu directly. widgetForAction
    // finds a button only after addAction, hence the order.
    auto button = [&](const QString &name, const QString &caption, QStyle::StandardPixmap icon,
                      QMenu *dropDown = nullptr) {
        QAction *a = makeAction(name, caption);
        a->setIcon(st->standardIcon(icon));
        if (dropDown)
            a->setMenu(dropDown);
        m_toolBar->addAction(a);
        if (dropDown)
            if (auto *tb = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(a)))
                tb->setPopupMode(QToolButton::MenuButtonPopup);
    };
    button(u"dxBarLargeButton8"_s, u"Kayıt Ekle"_s, QStyle::SP_FileIcon);
    button(u"dxBarLargeButton3"_s, u"Kayıt Değiştir"_s, QStyle::SP_FileDialogDetailedView);
    button(u"dxBarLargeButton11"_s, u"Kayıt Sil"_s, QStyle::SP_TrashIcon);
    m_toolBar->addSeparator();
    button(u"dxBarLargeButton1"_s, u"Kaydet"_s, QStyle::SP_DialogSaveButton);
    button(u"dxBarLargeButton2"_s, u"Vazgeç"_s, QStyle::SP_DialogCancelButton);
    m_toolBar->addSeparator();
    button(u"dxBarLargeButton4"_s, u"İşlemler"_s, QStyle::SP_FileDialogListView, m_menuIslemler);
    m_toolBar->addSeparator();
    button(u"dxBarLargeButton15"_s, u"Kimlik Sorgula"_s, QStyle::SP_FileDialogInfoView);
    // dxBarLargeButton6 has no entry among this window's own commands.
    button(u"dxBarLargeButton6"_s, u"Uyarılar"_s, QStyle::SP_MessageBoxWarning);
    m_toolBar->addSeparator();
    button(u"dxBarLargeButton9"_s, u"Senet Yazdır"_s, QStyle::SP_FileDialogContentsView,
           m_menuYazdir);
    button(u"dxBarLargeButton7"_s, u"Rapor"_s, QStyle::SP_FileDialogNewFolder, m_menuRapor);
    m_toolBar->addSeparator();
    button(u"dxBarLargeButton5"_s, u"Programdan Çıkış"_s, QStyle::SP_DialogCloseButton);
}

} // namespace ks
