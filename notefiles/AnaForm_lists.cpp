// The main window's frame: the splitters, both page controls and the lists of the lower half.
#include "notefiles/AnaForm.h"

#include "data/DataModul.h"
#include "data/dataset.h"
#include "widgets/datagrid.h"
#include "widgets/gridicons.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// The colour styleList puts into each list view's AlternateBase palette role, so that every list
// grid on the lower tabs uses the same second row shade.
const QColor kEvenRows(240, 250, 255);

// Columns of the note file list (lower tab 0). Each column name is the view name followed by the
// field, so names stay unique per grid: view "cxGrid2DBBandedTableView1" and field "BORCLU" give
// "cxGrid2DBBandedTableView1BORCLU". buildLowerPage builds that same name for sortBy and
// addSummary, so the two must keep the same scheme.
QList<GridColumn> noteFileColumns(const QString &view)
{
    // A plain data column; the members not set here keep GridColumn's defaults. Filtering is on
    // unless the caller passes false, as it does for the address and phone columns.
    auto col = [&](const QString &field, const QString &caption, int width, Band band,
                   bool filterable = true) {
        return GridColumn{.name = view + field,
                          .caption = caption,
                          .field = field,
                          .width = width,
                          .band = band,
                          .filterable = filterable};
    };
    // The leading icon column has no field, is read-only and not filterable. Its name is the view
    // name plus "Column1", not a field name.
    GridColumn icon{.name = view + u"Column1"_s,
                    .kind = ColumnKind::RowIcon,
                    .width = 22,
                    .band = Band::Left,
                    .readOnly = true,
                    .filterable = false,
                    .icon = icons::noteFile()};
    // The debtor column is built with the helper and then made bold, which is why it is not
    // written inline in the list below.
    GridColumn debtor = col(u"BORCLU"_s, u"Borçlu Adı"_s, 200, Band::Left);
    debtor.bold = true;
    return {icon,
            debtor,
            col(u"KEFIL"_s, u"Kefil Adı"_s, 160, Band::Middle),
            col(u"OZEL_KOD"_s, u"Özel Kod"_s, 80, Band::Middle),
            col(u"TC_NO"_s, u"T.C. No"_s, 95, Band::Middle),
            col(u"ADRES_1"_s, u"Adres"_s, 170, Band::Middle, false),
            col(u"ADRES_2"_s, u"Adres Devamı"_s, 140, Band::Middle, false),
            col(u"VERGI_DAIRESI"_s, u"Vergi Dairesi"_s, 100, Band::Middle),
            col(u"VERGI_NO"_s, u"Vergi No"_s, 90, Band::Middle),
            col(u"TELEFON_1"_s, u"Telefon 1"_s, 100, Band::Right, false),
            col(u"TELEFON_2"_s, u"Telefon 2"_s, 100, Band::Right, false)};
}

// Columns shared by the due notes list and the list of all notes (lower tabs 1 and 2), named by
// the same view-plus-field rule as noteFileColumns.
QList<GridColumn> noteColumns(const QString &view)
{
    auto col = [&](const QString &field, const QString &caption, int width, Band band,
                   bool filterable = true) {
        return GridColumn{.name = view + field,
                          .caption = caption,
                          .field = field,
                          .width = width,
                          .band = band,
                          .filterable = filterable};
    };
    GridColumn icon{.name = view + u"Column1"_s,
                    .kind = ColumnKind::RowIcon,
                    .width = 22,
                    .band = Band::Left,
                    .readOnly = true,
                    .filterable = false,
                    .icon = icons::noteFile()};
    // VADE_TARIHI is shown as a date. The columns that need more than the helper's members are
    // built first and then put into the list.
    GridColumn due = col(u"VADE_TARIHI"_s, u"Vade Tarihi"_s, 80, Band::Left);
    due.kind = ColumnKind::Date;
    GridColumn tracking = col(u"TAKIP_NO"_s, u"Takip No"_s, 70, Band::Right, false);
    tracking.textColor = Qt::blue;
    GridColumn amount = col(u"TUTAR"_s, u"Tutar"_s, 90, Band::Right, false);
    amount.kind = ColumnKind::Amount;
    amount.textColor = Qt::red;
    // The stored value 1 is shown as "Ödendi" and 0 as "Ödenmedi". The column stays filterable, so
    // the list can be narrowed by payment state.
    GridColumn paid = col(u"ODENDI"_s, u"Ödeme"_s, 75, Band::Right);
    paid.kind = ColumnKind::ValueList;
    paid.values = {{1, u"Ödendi"_s}, {0, u"Ödenmedi"_s}};
    return {icon,
            col(u"BORCLU"_s, u"Borçlu Adı"_s, 180, Band::Left),
            due,
            col(u"TELEFON_1"_s, u"Telefon 1"_s, 95, Band::Middle, false),
            col(u"TELEFON_2"_s, u"Telefon 2"_s, 95, Band::Middle, false),
            col(u"ADRES_1"_s, u"Adres"_s, 160, Band::Middle, false),
            col(u"ADRES_2"_s, u"Adres Devamı"_s, 130, Band::Middle, false),
            col(u"OZEL_KOD"_s, u"Özel Kod"_s, 80, Band::Middle),
            col(u"VERGI_DAIRESI"_s, u"Vergi Dairesi"_s, 100, Band::Middle),
            col(u"VERGI_NO"_s, u"Vergi No"_s, 90, Band::Middle),
            col(u"TC_NO"_s, u"T.C. No"_s, 95, Band::Middle),
            col(u"KEFIL"_s, u"Kefil Adı"_s, 150, Band::Middle),
            tracking,
            amount,
            col(u"PARA_BIRIMI"_s, u"Para Birimi"_s, 70, Band::Right),
            paid};
}

// The left panel keeps its width when the window changes size; only its splitter moves it.
class MainSplitter : public QSplitter
{
public:
    // m_left is updated only when the user drags the handle. A resize never changes it, so
    // keepLeft can restore the dragged width later.
    explicit MainSplitter(QWidget *parent) : QSplitter(Qt::Horizontal, parent)
    {
        connect(this, &QSplitter::splitterMoved, this, [this] { m_left = sizes().value(0); });
    }

protected:
    // The base class spreads the new width over both panes first. keepLeft then sets the left pane
    // back to m_left, so the whole change goes to the right pane.
    void resizeEvent(QResizeEvent *event) override
    {
        QSplitter::resizeEvent(event);
        keepLeft();
    }
    // The first layout on show comes from the stretch factors and size hints, not from m_left, so
    // the width is restored here as well.
    void showEvent(QShowEvent *event) override
    {
        QSplitter::showEvent(event);
        keepLeft();
    }

private:
    // rest is the width the right pane gets. For example, width 1200, handle 5 and m_left 251 give
    // rest 944, so the sizes become {251, 944}. Nothing happens with other than two panes, when
    // rest is zero or less (the window is narrower than the left width plus the handle), or when
    // the left pane already has the width.
    void keepLeft()
    {
        const int rest = width() - handleWidth() - m_left;
        if (count() == 2 && rest > 0 && sizes().value(0) != m_left)
            setSizes({m_left, rest});
    }
    // The left pane's width until the first drag of the handle.
    int m_left = 251;
};

// Every list on the lower tabs is read-only; editing is done in the note file editor and the upper
// grids.
void styleList(DataGrid *grid)
{
    grid->setEditable(false);
    QPalette pal = grid->view()->palette();
    pal.setColor(QPalette::AlternateBase, kEvenRows);
    grid->view()->setPalette(pal);
}

} // namespace

// A button is looked up by its component name, its objectName. Two-line captions get a taller
// minimum height (36, not 28). A button with a drop-down menu only opens the menu: it is not put
// into m_buttons, has no click handler, and its enabled state is left to the caller. Any other
// button is enabled only if a handler under its name is already in m_handlers, and a click goes
// through runCommand.
QWidget *TFRMANAFORM::makeButton(const QString &name, const QString &caption, const QIcon &icon,
                                 QMenu *menu)
{
    auto *b = new QToolButton;
    b->setObjectName(name);
    b->setText(caption);
    b->setIcon(icon);
    b->setIconSize(QSize(16, 16));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setMinimumHeight(caption.contains(u'\n') ? 36 : 28);
    if (menu) {
        b->setMenu(menu);
        b->setPopupMode(QToolButton::InstantPopup);
    } else {
        m_buttons.insert(name, b);
        b->setEnabled(m_handlers.contains(name));
        connect(b, &QToolButton::clicked, this, [this, name] { runCommand(name); });
    }
    return b;
}

// buildLowerPage reads m_dm, so the data module must exist before this runs. The left panel is
// added first because MainSplitter keeps the width of pane 0.
void TFRMANAFORM::buildCentral()
{
    auto *main = new MainSplitter(this);
    main->setObjectName(u"cxSplitter1"_s);
    // Neither pane can be dragged to nothing; keepLeft expects exactly two panes.
    main->setChildrenCollapsible(false);
    QWidget *left = buildLeftPanel();
    main->addWidget(left);

    auto *right = new QSplitter(Qt::Vertical, main);
    right->setObjectName(u"cxSplitter2"_s);
    right->setChildrenCollapsible(false);
    // On a narrow screen the right side gives way, not the left panel.
    right->setMinimumWidth(400);

    // The order of addTab gives the tab indices 0, 1 and 2. These match the UpperPage values
    // NoteFile, Debtors and NoteSettings; the lower tabs match LowerPage the same way.
    m_upperPages = new QTabWidget(right);
    m_upperPages->setObjectName(u"cxPageControl1"_s);
    QWidget *notes = buildNotesPage();
    notes->setObjectName(u"cxTabSheet1"_s);
    m_upperPages->addTab(notes, icons::noteFile(), u"Senet Bilgileri"_s);
    QWidget *debtors = buildDebtorPage();
    debtors->setObjectName(u"cxTabSheet2"_s);
    m_upperPages->addTab(debtors, icons::debtor(), u"Borçlu Bilgileri"_s);
    auto *settings = new QWidget;
    settings->setObjectName(u"cxTabSheet4"_s);
    m_upperPages->addTab(settings, style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                         u"Senet Ayarları"_s);
    // The first page is chosen before the currentChanged connection exists, so building the window
    // does not run onUpperPageChanged.
    showUpperPage(UpperPage::NoteFile);
    connect(m_upperPages, &QTabWidget::currentChanged, this, &TFRMANAFORM::onUpperPageChanged);

    m_lowerPages = new QTabWidget(right);
    m_lowerPages->setObjectName(u"cxPageControl2"_s);
    const QStringList captions = {u"Senet Borçlu  Listesi"_s, u"Vadesi Gelenler Senetler"_s,
                                  u"Senetlerin Tümü"_s};
    const QStringList sheets = {u"cxTabSheet3"_s, u"cxTabSheet5"_s, u"cxTabSheet6"_s};
    // The index i picks the row of buildLowerPage's page table and the dataset, and it equals the
    // LowerPage value of the tab.
    for (int i = 0; i < 3; ++i) {
        QWidget *page = buildLowerPage(i);
        page->setObjectName(sheets[i]);
        m_lowerPages->addTab(page, icons::noteFile(), captions[i]);
    }
    showLowerPage(LowerPage::NoteFiles);

    right->addWidget(m_upperPages);
    right->addWidget(m_lowerPages);
    // The upper and lower halves share the right side's height evenly. On the main splitter only
    // the right side takes extra width.
    right->setStretchFactor(0, 1);
    right->setStretchFactor(1, 1);
    main->addWidget(right);
    main->setStretchFactor(0, 0);
    main->setStretchFactor(1, 1);
    setCentralWidget(main);
}

// index must be 0, 1 or 2: it indexes the three-row page table directly, with no check. Each page
// has a white strip with an icon, a title and its command buttons, and below it the list grid,
// which takes all remaining height.
QWidget *TFRMANAFORM::buildLowerPage(int index)
{
    struct Page
    {
        QString title, search, excel, grid, view;
    };
    // For each lower tab: its title, the names of its search and export buttons, and the grid and
    // view names that are also the prefix of the column names.
    static const Page pages[3] = {
        {u"SENET BORÇLU LİSTESİ"_s, u"cxButton14"_s, u"cxButton15"_s, u"cxGrid2"_s,
         u"cxGrid2DBBandedTableView1"_s},
        {u"VADESİ GELEN SENETLER"_s, u"cxButton16"_s, u"cxButton17"_s, u"cxGrid5"_s,
         u"cxGrid5DBBandedTableView3"_s},
        {u"SENETLERİN TÜMÜ"_s, u"cxButton18"_s, u"cxButton19"_s, u"cxGrid6"_s,
         u"cxGrid6DBBandedTableView4"_s},
    };
    const Page &p = pages[index];
    auto *page = new QWidget;
    auto *lay = new QVBoxLayout(page);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->setSpacing(2);

    auto *strip = new QFrame(page);
    strip->setFrameShape(QFrame::StyledPanel);
    strip->setAutoFillBackground(true);
    QPalette pal = strip->palette();
    pal.setColor(QPalette::Window, Qt::white);
    strip->setPalette(pal);
    auto *sl = new QHBoxLayout(strip);
    sl->setContentsMargins(6, 2, 4, 2);
    auto *icon = new QLabel(strip);
    icon->setPixmap(icons::noteFile().pixmap(24, 24));
    sl->addWidget(icon);
    auto *title = new QLabel(p.title, strip);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 2);
    title->setFont(f);
    title->setStyleSheet(u"color: #1f3f6f"_s);
    sl->addWidget(title);
    sl->addStretch(1);
    QStyle *st = style();
    // The search and export buttons are command buttons. They stay disabled until a handler under
    // their name, for example cxButton14 on tab 0, is attached.
    sl->addWidget(makeButton(p.search, u"Kayıt Arama"_s,
                             st->standardIcon(QStyle::SP_FileDialogContentsView)));
    sl->addWidget(
        makeButton(p.excel, u"Excel'e Aktar"_s, st->standardIcon(QStyle::SP_DialogSaveButton)));
    // Only the due notes tab gets the filter drop-down. Its PopupMenu3 is created empty here, and
    // because makeButton leaves menu buttons alone, the button is disabled explicitly.
    if (index == 1) {
        auto *filters = new QMenu(strip);
        filters->setObjectName(u"PopupMenu3"_s);
        auto *b = static_cast<QToolButton *>(
            makeButton(u"cxButton21"_s, u"Kayıt Filtrele"_s,
                       st->standardIcon(QStyle::SP_FileDialogListView), filters));
        b->setEnabled(false); // enabled once its filters are attached
        sl->addWidget(b);
    }
    lay->addWidget(strip);

    // Tab 0 lists Tbl_Senet_Borclu, tab 1 Tbl_Vadesi_Gelen and tab 2 Tbl_Tum_Senetler.
    Dataset *ds = index == 0   ? m_dm->Tbl_Senet_Borclu
                  : index == 1 ? m_dm->Tbl_Vadesi_Gelen
                               : m_dm->Tbl_Tum_Senetler;
    auto *grid = new DataGrid(p.grid, p.view, ds, page);
    styleList(grid);
    grid->setColumns(index == 0 ? noteFileColumns(p.view) : noteColumns(p.view));
    // Sort and count both use the debtor column, named by the view prefix plus "BORCLU". All three
    // column sets have that column, so the name exists on every tab.
    grid->sortBy(p.view + u"BORCLU"_s);
    grid->addSummary(p.view + u"BORCLU"_s, DataGrid::Summary::Count);
    grid->setFilterRowPrompt(u"Arama ve Filtreleme için tıklayınız ..."_s);
    // Reports of a tab read its dataset: they must see the rows the tab shows.
    grid->setFiltersDataset(true);
    lay->addWidget(grid, 1);
    // The grid is kept in the member its accessor returns; the page itself goes to buildCentral,
    // which names it and adds it as a tab.
    if (index == 0)
        m_noteFileList = grid;
    else if (index == 1)
        m_dueGrid = grid;
    else
        m_allNotesGrid = grid;
    return page;
}

} // namespace ks
