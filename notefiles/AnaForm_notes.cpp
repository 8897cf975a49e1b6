// The "Senet Bilgileri" tab: the notes of the current note file with their commands, and its
// collections with the balance.
#include "notefiles/AnaForm.h"

#include "data/DataModul.h"
#include "data/dataset.h"
#include "platform/errorhandler.h"
#include "platform/formats.h"
#include "platform/services.h"
#include "widgets/datagrid.h"
#include "widgets/gridicons.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ks {

namespace {
// These are the names of the amount columns whose sums form the balance. The footer of
// kCollectionsDate holds the balance text that balanceText reads back.
const QString kNotesAmount = u"cxGridDBBanded_tutar"_s;
const QString kCollectionsAmount = u"cxGrid1DBBandedTableView1_Tutar"_s;
const QString kCollectionsDate = u"cxGrid1DBBanded_tarih"_s;
} // namespace

// Builds a splitter with the notes grid over Tbl_Senet_Tutar and the collections grid over
// Tbl_Senet_Tahsilat. Edits in either grid raise m_noteFileChanged and queue a full refresh.
// Summary changes in the notes grid trigger a recalculation of the collections grid, whose own
// summaryRecalculated then calls updateBalance.
QWidget *TFRMANAFORM::buildNotesPage()
{
    QStyle *st = style();
    auto *split = new QSplitter(Qt::Horizontal);
    split->setObjectName(u"cxSplitter3"_s);
    split->setChildrenCollapsible(false);

    // Notes.
    auto *notes = new QWidget(split);
    auto *nl = new QVBoxLayout(notes);
    nl->setContentsMargins(2, 2, 2, 2);
    nl->setSpacing(2);
    auto *strip = new QHBoxLayout;
    strip->setSpacing(2);
    // The two menus hang from the add and delete buttons. Their actions are bound to handlers by
    // name in the command loop at the end.
    auto *addMenu = new QMenu(notes);
    addMenu->setObjectName(u"PopupMenu1"_s);
    addMenu->addAction(makeAction(u"ekliSenetEkle1"_s, u"Tekli Senet Ekle"_s));
    addMenu->addAction(makeAction(u"SralSenetEkle1"_s, u"Sıralı Senet Ekle"_s));
    auto *deleteMenu = new QMenu(notes);
    deleteMenu->setObjectName(u"PopupMenu2"_s);
    deleteMenu->addAction(makeAction(u"SeiliSenediSil1"_s, u"Seçili Senedi Sil"_s));
    deleteMenu->addAction(makeAction(u"mnSil1"_s, u"Tümünü Sil"_s));
    strip->addWidget(makeButton(u"cxButton4"_s, u"Yeni Senet\nEkle"_s,
                                st->standardIcon(QStyle::SP_FileIcon), addMenu));
    strip->addWidget(makeButton(u"cxButton5"_s, u"Senet\nSil"_s,
                                st->standardIcon(QStyle::SP_TrashIcon), deleteMenu));
    strip->addWidget(makeButton(u"cxButton8"_s, u"Ödendi"_s, icons::paid()));
    strip->addWidget(makeButton(u"cxButton9"_s, u"Ödenmedi"_s, icons::unpaid()));
    strip->addWidget(makeButton(u"cxButton10"_s, u"Senet\nKopyala"_s,
                                st->standardIcon(QStyle::SP_FileDialogNewFolder)));
    strip->addStretch(1);
    nl->addLayout(strip);

    m_notesGrid =
        new DataGrid(u"cxGrid4"_s, u"cxGrid4DBBandedTableView2"_s, m_dm->Tbl_Senet_Tutar, notes);
    m_notesGrid->setColumns({
        {.name = u"cxGrid4DBBandedTableView2Column1"_s,
         .caption = u"Yazdır"_s,
         .field = u"YAZDIR"_s,
         .kind = ColumnKind::CheckFlag,
         .width = 45,
         .band = Band::Left},
        {.name = u"cxGridDBBanded_Takip_No"_s,
         .caption = u"Takip No"_s,
         .field = u"TAKIP_NO"_s,
         .width = 80,
         .band = Band::Left},
        {.name = u"cxGridDBBanded_tarihi"_s,
         .caption = u"Tarih"_s,
         .field = u"KAYIT_TARIHI"_s,
         .kind = ColumnKind::Date,
         .width = 80},
        {.name = u"cxGridDBBanded_vade_tarih"_s,
         .caption = u"Vade Tarihi"_s,
         .field = u"VADE_TARIHI"_s,
         .kind = ColumnKind::Date,
         .width = 80},
        {.name = u"cxGridDBBanded_para_birimi"_s,
         .caption = u"Para Birimi"_s,
         .field = u"PARA_BIRIMI"_s,
         .width = 70},
        {.name = kNotesAmount,
         .caption = u"Tutar"_s,
         .field = u"TUTAR"_s,
         .kind = ColumnKind::Amount,
         .width = 95,
         .band = Band::Right},
        {.name = u"cxGridDBBanded_Notlar"_s,
         .caption = u"Notlar"_s,
         .field = u"NOTLAR"_s,
         .kind = ColumnKind::Memo,
         .width = 140,
         .band = Band::Right},
        {.name = u"cxGridDBBanded_odendi"_s,
         .caption = {},
         .field = u"ODENDI"_s,
         .kind = ColumnKind::PaidIcon,
         .width = 24,
         .band = Band::Right,
         .readOnly = true},
        {.name = u"cxGridDBBanded_id"_s, .caption = u"ID"_s, .field = u"ID"_s, .hidden = true},
        {.name = u"cxGridDBBanded_senet_no"_s,
         .caption = u"Senet No"_s,
         .field = u"SENET_NO"_s,
         .hidden = true},
    });
    m_notesGrid->view()->horizontalHeader()->setSectionResizeMode(
        m_notesGrid->columnIndex(u"cxGridDBBanded_Notlar"_s), QHeaderView::Stretch);
    // Creation order, not maturity order.
    m_notesGrid->sortBy(u"cxGridDBBanded_id"_s);
    // With header-click sorting off, the ID order set above cannot be changed by the user.
    m_notesGrid->view()->setSortingEnabled(false);
    // A row count under "Takip No" and a sum under "Tutar". That sum is the notes side of
    // updateBalance.
    m_notesGrid->addSummary(u"cxGridDBBanded_Takip_No"_s, DataGrid::Summary::Count, u"Kayıt : "_s);
    m_notesGrid->addSummary(kNotesAmount, DataGrid::Summary::Sum);
    // An edited cell marks the note file as changed. The full refresh is queued, so it runs after
    // the edit's own handling has returned instead of inside the signal.
    connect(m_notesGrid, &DataGrid::cellEdited, this, [this] {
        m_noteFileChanged = 1;
        QMetaObject::invokeMethod(
            this, [this] { runGuarded(this, [this] { m_dm->Tbl_Senet_Tutar->fullRefresh(); }); },
            Qt::QueuedConnection);
    });
    connect(m_notesGrid, &DataGrid::summaryRecalculated, this, [this] {
        // A changed note amount shows in the balance at once.
        if (m_collectionsGrid && m_dm->Tbl_Senet_Tutar->isActive() &&
            m_dm->Tbl_Senet_Tahsilat->isActive())
            m_collectionsGrid->recalculate();
    });
    nl->addWidget(m_notesGrid, 1);

    // Collections.
    auto *coll = new QWidget(split);
    auto *cl = new QVBoxLayout(coll);
    cl->setContentsMargins(2, 2, 2, 2);
    cl->setSpacing(2);
    auto *cstrip = new QHBoxLayout;
    cstrip->setSpacing(2);
    cstrip->addWidget(makeButton(u"cxButton6"_s, u"Tahsilat Ekle"_s, icons::collection()));
    cstrip->addWidget(
        makeButton(u"cxButton7"_s, u"Tahsilat Sil"_s, st->standardIcon(QStyle::SP_TrashIcon)));
    cstrip->addWidget(makeButton(u"cxButton13"_s, u"Ortalama Vade"_s,
                                 st->standardIcon(QStyle::SP_FileDialogInfoView)));
    cstrip->addStretch(1);
    cl->addLayout(cstrip);

    m_collectionsGrid =
        new DataGrid(u"cxGrid1"_s, u"cxGrid1DBBandedTableView1"_s, m_dm->Tbl_Senet_Tahsilat, coll);
    m_collectionsGrid->setColumns({
        {.name = u"cxGrid1DBBandedTableView1Column3"_s,
         .kind = ColumnKind::RowIcon,
         .width = 24,
         .band = Band::Left,
         .readOnly = true,
         .icon = icons::collection()},
        {.name = u"cxGrid1DBBanded_tahsilat_no"_s,
         .caption = u"Tahsilat No"_s,
         .field = u"TAHSILAT_NO"_s,
         .width = 75,
         .band = Band::Left},
        {.name = kCollectionsDate,
         .caption = u"Tarih"_s,
         .field = u"TARIH"_s,
         .kind = ColumnKind::Date,
         .width = 80},
        {.name = u"cxGrid1DBBanded_para_birimi"_s,
         .caption = u"Para Birimi"_s,
         .field = u"PARA_BIRIMI"_s,
         .width = 70},
        {.name = kCollectionsAmount,
         .caption = u"Tutar"_s,
         .field = u"TUTAR"_s,
         .kind = ColumnKind::Amount,
         .width = 90,
         .band = Band::Right},
        {.name = u"cxGrid1DBBanded_notlar"_s,
         .caption = u"Notlar"_s,
         .field = u"NOTLAR"_s,
         .kind = ColumnKind::Memo,
         .width = 110,
         .band = Band::Right},
        {.name = u"cxGrid1DBBanded_id"_s, .caption = u"ID"_s, .field = u"ID"_s, .hidden = true},
    });
    m_collectionsGrid->view()->horizontalHeader()->setSectionResizeMode(
        m_collectionsGrid->columnIndex(u"cxGrid1DBBanded_notlar"_s), QHeaderView::Stretch);
    m_collectionsGrid->sortBy(u"cxGrid1DBBanded_id"_s);
    m_collectionsGrid->view()->setSortingEnabled(false);
    // The "Bakiye :" label goes in the number column; the figure itself is written into the date
    // column by updateBalance.
    m_collectionsGrid->setFooterText(u"cxGrid1DBBanded_tahsilat_no"_s, u"Bakiye :"_s);
    m_collectionsGrid->addSummary(kCollectionsAmount, DataGrid::Summary::Sum);
    connect(m_collectionsGrid, &DataGrid::cellEdited, this, [this] {
        m_noteFileChanged = 1;
        QMetaObject::invokeMethod(
            this, [this] { runGuarded(this, [this] { m_dm->Tbl_Senet_Tahsilat->fullRefresh(); }); },
            Qt::QueuedConnection);
    });
    // Every recalculation of the collection sums, including one triggered from the notes grid,
    // rewrites the balance.
    connect(m_collectionsGrid, &DataGrid::summaryRecalculated, this, &TFRMANAFORM::updateBalance);
    cl->addWidget(m_collectionsGrid, 1);

    // Either side may be narrowed below its buttons' width with the splitter.
    notes->setMinimumWidth(150);
    coll->setMinimumWidth(150);
    // Equal stretch factors share any extra width equally between the sides; setSizes only gives
    // the starting split.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    // Room for every column of both grids as far as the width allows.
    split->setSizes({640, 480});

    // Each name is bound to its handler through command. "cxButton13" gets an empty handler.
    for (const auto &[name, handler] : QList<QPair<QString, std::function<void()>>>{
             {u"ekliSenetEkle1"_s, [this] { addSingleNote(); }},
             {u"SeiliSenediSil1"_s, [this] { deleteNote(); }},
             {u"mnSil1"_s, [this] { deleteAllNotes(); }},
             {u"cxButton8"_s, [this] { markNotePaid(); }},
             {u"cxButton9"_s, [this] { markNoteUnpaid(); }},
             {u"cxButton10"_s, [this] { copyNote(); }},
             {u"cxButton6"_s, [this] { addCollection(); }},
             {u"cxButton7"_s, [this] { deleteCollection(); }},
             {u"cxButton13"_s, {}},
         })
        command(name, handler);
    return split;
}

// ---- notes -------------------------------------------------------------------------------------

bool TFRMANAFORM::requireNoteFile()
{
    // A note file counts only when the dataset is active, a row is current and its ID is non-null
    // and valid. The row added by addNoteFile qualifies, since it was posted.
    Dataset *b = m_dm->Tbl_Senet_Borclu;
    if (b->isActive() && b->recNo() >= 0 && !b->value(u"ID"_s).isNull() &&
        b->value(u"ID"_s).isValid())
        return true;
    servicesOf(this).messages().warn(
        this,
        u"Önce bir senet borçlu kaydı seçiniz veya \"Kayıt Ekle\" ile yeni bir kayıt "
        u"ekleyiniz."_s,
        u"Uyarı"_s);
    return false;
}

void TFRMANAFORM::reReadNoteFile()
{
    // refresh, unlike fullRefresh, re-reads the current note file after its notes or collections
    // change.
    m_dm->Tbl_Senet_Borclu->refresh();
}

void TFRMANAFORM::addSingleNote()
{
    // The new note is inserted after the last row. It gets its parent link, is unpaid, carries
    // today's date and has YAZDIR set to the string "True". It is posted at once, then focus moves
    // to the maturity date.
    if (!requireNoteFile())
        return;
    Dataset *n = m_dm->Tbl_Senet_Tutar;
    n->last();
    n->insert();
    n->setValue(u"SENET_BORCLU_ID"_s, m_dm->Tbl_Senet_Borclu->value(u"ID"_s));
    n->setValue(u"ODENDI"_s, 0);
    n->setValue(u"KAYIT_TARIHI"_s, servicesOf(this).clock().today());
    n->setValue(u"YAZDIR"_s, u"True"_s);
    n->post();
    showUpperPage(UpperPage::NoteFile);
    m_notesGrid->view()->setFocus();
    m_notesGrid->focusColumn(u"cxGridDBBanded_vade_tarih"_s);
}

void TFRMANAFORM::openInstalmentPlanWindow()
{
    // Needs both a note file and a set callback; an empty callback returns quietly with no
    // warning.
    if (!requireNoteFile() || !m_openInstalmentPlan)
        return;
    m_openInstalmentPlan();
}

void TFRMANAFORM::copyNote()
{
    // Does nothing on an inactive or empty notes dataset, and, unlike addSingleNote, does not call
    // requireNoteFile.
    Dataset *n = m_dm->Tbl_Senet_Tutar;
    if (!n->isActive() || n->isEmpty())
        return;
    // Values are captured before insert, which moves to the new row. Every column but ID is
    // copied, so the copy keeps TUTAR, VADE_TARIHI, ODENDI and SENET_NO; only NOTLAR is cleared
    // and ID is left for the new row.
    QHash<QString, QVariant> values;
    for (const fb::Column &c : n->columns())
        if (c.name != u"ID"_s)
            values.insert(c.name, n->value(c.name));
    n->insert();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        n->setValue(it.key(), it.value());
    n->setValue(u"NOTLAR"_s, QVariant());
    n->post();
    m_notesGrid->view()->setFocus();
}

void TFRMANAFORM::deleteNote()
{
    Dataset *n = m_dm->Tbl_Senet_Tutar;
    if (n->isEmpty()) {
        servicesOf(this).messages().warn(this, u"Silinecek kayıt bulunamadı !"_s, u"Uyarı"_s);
        return;
    }
    if (servicesOf(this).messages().ask(this, u"Seçili Senedi silmek istiyor musunuz?"_s,
                                        u"Dikkat"_s, Messages::Warning) != Messages::Yes)
        return;
    // After the remove, the notes are read again in full and the note file's current row is
    // re-read.
    n->remove();
    n->fullRefresh();
    reReadNoteFile();
    m_notesGrid->view()->setFocus();
}

void TFRMANAFORM::deleteAllNotes()
{
    Dataset *n = m_dm->Tbl_Senet_Tutar;
    if (n->isEmpty()) {
        servicesOf(this).messages().warn(this, u"Silinecek kayıt bulunamadı !"_s, u"Uyarı"_s);
        return;
    }
    if (servicesOf(this).messages().ask(this, u"Tüm senetleri silmek istiyor musunuz?"_s,
                                        u"Dikkat"_s, Messages::Warning) != Messages::Yes)
        return;
    // Starts from the first row. Each remove takes the current row, so the loop stops when the
    // dataset shows none.
    n->first();
    while (!n->isEmpty())
        n->remove();
    n->fullRefresh();
    reReadNoteFile();
    m_notesGrid->view()->setFocus();
}

void TFRMANAFORM::markNotePaid()
{
    Dataset *n = m_dm->Tbl_Senet_Tutar;
    // Needs a note file and a current note. The flag is written and posted straight away, unlike
    // values typed into the grid.
    if (!requireNoteFile())
        return;
    if (n->isEmpty()) {
        servicesOf(this).messages().warn(this, u"İşaretlenecek senet bulunamadı !"_s, u"Uyarı"_s);
        return;
    }
    n->edit();
    n->setValue(u"ODENDI"_s, 1);
    n->post();
}

void TFRMANAFORM::markNoteUnpaid()
{
    Dataset *n = m_dm->Tbl_Senet_Tutar;
    // Same as markNotePaid with ODENDI set to 0.
    if (!requireNoteFile())
        return;
    if (n->isEmpty()) {
        servicesOf(this).messages().warn(this, u"İşaretlenecek senet bulunamadı !"_s, u"Uyarı"_s);
        return;
    }
    n->edit();
    n->setValue(u"ODENDI"_s, 0);
    n->post();
}

// ---- collections -------------------------------------------------------------------------------

void TFRMANAFORM::addCollection()
{
    // The new collection goes after the last row, linked to the note file and dated today. It is
    // posted at once, then focus moves to its amount.
    if (!requireNoteFile())
        return;
    Dataset *c = m_dm->Tbl_Senet_Tahsilat;
    c->last();
    c->insert();
    c->setValue(u"SENET_BORCLU_ID"_s, m_dm->Tbl_Senet_Borclu->value(u"ID"_s));
    c->setValue(u"TARIH"_s, servicesOf(this).clock().today());
    c->post();
    showUpperPage(UpperPage::NoteFile);
    m_collectionsGrid->view()->setFocus();
    m_collectionsGrid->focusColumn(kCollectionsAmount);
}

void TFRMANAFORM::deleteCollection()
{
    Dataset *c = m_dm->Tbl_Senet_Tahsilat;
    // Same pattern as deleteNote: warn on empty, confirm, remove, then re-read both the
    // collections and the note file.
    if (c->isEmpty()) {
        servicesOf(this).messages().warn(this, u"Silinecek kayıt bulunamadı !"_s, u"Uyarı"_s);
        return;
    }
    if (servicesOf(this).messages().ask(this, u"Seçili Tahsilatı silmek istiyor musunuz?"_s,
                                        u"Dikkat"_s, Messages::Warning) != Messages::Yes)
        return;
    c->remove();
    c->fullRefresh();
    reReadNoteFile();
    m_collectionsGrid->view()->setFocus();
}

// The balance: all notes minus all collections, whatever their state or currency; empty
// while the note file lacks either.
void TFRMANAFORM::updateBalance()
{
    // Both sums are taken in cents. Example: notes of 1500.00 and 250.00 give 175000, collections
    // of 400.00 give 40000, and 135000 is formatted.
    Dataset *n = m_dm->Tbl_Senet_Tutar;
    Dataset *c = m_dm->Tbl_Senet_Tahsilat;
    QString text;
    // With an inactive dataset or an empty grid on either side, the text stays empty and so clears
    // the footer.
    if (n->isActive() && c->isActive() && m_notesGrid->rowCount() > 0 &&
        m_collectionsGrid->rowCount() > 0)
        text = formatKurusPlain(m_notesGrid->sumCents(kNotesAmount) -
                                m_collectionsGrid->sumCents(kCollectionsAmount));
    m_collectionsGrid->setFooterText(kCollectionsDate, text);
}

QString TFRMANAFORM::balanceText() const
{
    // Returns the footer text that updateBalance last wrote, not a fresh calculation.
    return m_collectionsGrid->footerText(kCollectionsDate);
}

} // namespace ks
