// The note file editor, the debtor tab and the note file commands: add, change, save, cancel,
// delete and the take-over of a debtor card.
#include "notefiles/AnaForm.h"

#include "data/DataModul.h"
#include "data/dataset.h"
#include "data/transaction.h"
#include "platform/errorhandler.h"
#include "platform/services.h"
#include "widgets/datagrid.h"
#include "widgets/gridicons.h"
#include "widgets/propertygrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

const QString kPhoneHint = u"İçeriği silmek için DELETE tuşluna basınız"_s;
const QString kDebtorRow = u"cxDBVerticalGrid1DBEditorRow1"_s;
const QString kDebtorNameMissing =
    u"Borçlu adı girilmemiş bir senet kaydı var. \"Borçlu Adı\" alanını doldurunuz ya da "
    u"\"Vazgeç\" ile kaydı iptal ediniz."_s;
// What a debtor card gives the note file on take-over (the guarantors and the additional
// fields stay as they are).
const QStringList kCardFields = {u"BORCLU"_s,        u"OZEL_KOD"_s,  u"ADRES_1"_s, u"ADRES_2"_s,
                                 u"VERGI_DAIRESI"_s, u"VERGI_NO"_s,  u"TC_NO"_s,   u"TELEFON_1"_s,
                                 u"TELEFON_2"_s,     u"TELEFON_3"_s, u"NOTLAR"_s};

// Ends a pending edit the way browsing does: a changed row is written, an untouched one dropped.
void endEdit(Dataset *ds)
{
    if (!ds->isEditing())
        return;
    if (ds->isModified())
        ds->post();
    else
        ds->cancel();
}

// The left panel asks for 251 pixels; with no stretch of its own it keeps them while the
// window grows or shrinks, until the user moves the splitter.
class LeftPanel : public QWidget
{
public:
    // Only the width is fixed; the height still comes from the base hint, so the panel's own
    // vertical layout needs are kept.
    QSize sizeHint() const override { return QSize(251, QWidget::sizeHint().height()); }
};

} // namespace

// Builds the header and a property editor bound to Tbl_Senet_Borclu. The editor starts read-only
// and is opened by addNoteFile, changeNoteFile or checkDebtorNames, then closed again by
// saveNoteFile and cancelNoteFile.
QWidget *TFRMANAFORM::buildLeftPanel()
{
    auto *panel = new LeftPanel;
    panel->setObjectName(u"Panel1"_s);
    auto *lay = new QVBoxLayout(panel);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    auto *header = new QFrame(panel);
    header->setObjectName(u"Panel2"_s);
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, Qt::white);
    header->setPalette(pal);
    header->setFrameShape(QFrame::StyledPanel);
    auto *hl = new QHBoxLayout(header);
    hl->setContentsMargins(6, 5, 4, 5);
    hl->setSpacing(6);
    auto *icon = new QLabel(header);
    icon->setPixmap(icons::debtor().pixmap(24, 24));
    icon->setAlignment(Qt::AlignTop);
    hl->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto *title = new QLabel(u"Borçlu Bilgileri :"_s, header);
    title->setObjectName(u"Label1"_s);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    texts->addWidget(title);
    for (const QString &line : {u"Senede ait borçlu ve kefil bilgilerini "_s,
                                u"ekleyebilir veya güncelleyebilirsiniz."_s}) {
        auto *l = new QLabel(line, header);
        l->setStyleSheet(u"color: #505050"_s);
        l->setWordWrap(true); // the panel may be narrowed with its splitter
        texts->addWidget(l);
    }
    hl->addLayout(texts, 1);
    lay->addWidget(header);

    m_editor = new PropertyGrid(panel);
    m_editor->setObjectName(u"cxDBVerticalGrid1"_s);
    m_editor->setLabelWidth(89);
    buildEditorRows();
    m_editor->setDataset(m_dm->Tbl_Senet_Borclu);
    // Read-only until one of the note file commands turns editing on.
    m_editor->setEditingEnabled(false);
    // Any value typed in the editor raises m_noteFileChanged, which addNoteFile and changeNoteFile
    // check before asking whether to save the pending work.
    connect(m_editor, &PropertyGrid::editValueChanged, this, [this] { m_noteFileChanged = 1; });
    // A row button passes its row name to runCommand. For example, the ellipsis on "Borçlu Adı"
    // sends "cxDBVerticalGrid1DBEditorRow1".
    connect(m_editor, &PropertyGrid::buttonClicked, this,
            [this](const QString &row) { runCommand(row); });
    lay->addWidget(m_editor, 1);
    return panel;
}

void TFRMANAFORM::buildEditorRows()
{
    using E = PropertyGrid::Editor;
    // n numbers rows in the order they are added: BORCLU is Row1, ADRES_1 Row2 and TELEFON_3 Row9.
    // Categories and parents do not advance it, so inserting a row renumbers every later one.
    int n = 0;
    auto row = [&](const QString &caption, const QString &field, E editor = E::Text,
                   const QString &hint = {}) {
        m_editor->addRow(
            {u"cxDBVerticalGrid1DBEditorRow%1"_s.arg(++n), caption, field, editor, hint});
    };
    m_editor->addCategory(u"cxDBVerticalGrid1CategoryRow1"_s, u"BORÇLU BİLGİLERİ"_s);
    row(u"Borçlu Adı"_s, u"BORCLU"_s, E::Ellipsis);
    row(u"Adres"_s, u"ADRES_1"_s);
    row(u"Adres Devamı"_s, u"ADRES_2"_s);
    row(u"T.C. Numarası"_s, u"TC_NO"_s);
    row(u"Vergi Dairesi"_s, u"VERGI_DAIRESI"_s);
    row(u"Vergi No"_s, u"VERGI_NO"_s);
    row(u"Telefon 1"_s, u"TELEFON_1"_s, E::Text, kPhoneHint);
    row(u"Telefon 2"_s, u"TELEFON_2"_s, E::Text, kPhoneHint);
    // The third telephone keeps its mask but is not shown.
    m_editor->addRow({u"cxDBVerticalGrid1DBEditorRow%1"_s.arg(++n), u"Telefon 3"_s, u"TELEFON_3"_s,
                      E::Masked, kPhoneHint, u"(000)999-9999;_"_s, false});
    // The four additional-info rows added before endParent sit under the "Ek Bilgiler" parent.
    // They still take their numbers from n, 10 to 13.
    m_editor->beginParent(u"cxDBVerticalGrid1EditorRow1"_s, u"Ek Bilgiler"_s, false);
    row(u"Ek Bilgi 1"_s, u"EK_BILGI_1"_s);
    row(u"Ek Bilgi 2"_s, u"EK_BILGI_2"_s);
    row(u"Ek Bilgi 3"_s, u"EK_BILGI_3"_s);
    row(u"Ek Bilgi 4"_s, u"EK_BILGI_4"_s);
    m_editor->endParent();
    // Added after endParent, so OZEL_KOD is back at the level of the debtor category rather than
    // inside the additional-info parent.
    row(u"Özel Kod"_s, u"OZEL_KOD"_s, E::DropDown);
    m_editor->addCategory(u"cxDBVerticalGrid1CategoryRow2"_s, u"KEFİL 1 BİLGİLERİ"_s);
    row(u"Kefil Adı"_s, u"KEFIL"_s);
    row(u"Adres"_s, u"KEFIL_ADRES_1"_s);
    row(u"Adres Devamı"_s, u"KEFIL_ADRES_2"_s);
    row(u"T.C. Numarası"_s, u"KEFIL_TC_NO"_s);
    row(u"Vergi Dairesi"_s, u"KEFIL_VD"_s);
    row(u"Vergi No"_s, u"KEFIL_VN"_s);
    row(u"Telefon 1"_s, u"KEFIL_TELEFON_1"_s, E::Text, kPhoneHint);
    row(u"Telefon 2"_s, u"KEFIL_TELEFON_2"_s, E::Text, kPhoneHint);
    m_editor->addCategory(u"cxDBVerticalGrid1CategoryRow3"_s, u"KEFİL 2 BİLGİLERİ"_s);
    row(u"Kefil Adı"_s, u"KEFIL2"_s);
    row(u"Adres"_s, u"KEFIL2_ADRES_1"_s);
    row(u"Adres Devamı"_s, u"KEFIL2_ADRES_2"_s);
    row(u"Vergi Dairesi"_s, u"KEFIL2_VD"_s);
    row(u"Vergi No"_s, u"KEFIL2_VN"_s);
    row(u"T.C. Numarası"_s, u"KEFIL2_TC_NO"_s);
    row(u"Telefon 1"_s, u"KEFIL2_TELEFON_1"_s);
    row(u"Telefon 2"_s, u"KEFIL2_TELEFON_2"_s);
    m_editor->addCategory(u"cxDBVerticalGrid1CategoryRow4"_s, u"DİĞER BİLGİLER"_s);
    row(u"Notlar"_s, u"NOTLAR"_s, E::Memo);
}

// Builds the button strip and the read-only grid over Tbl_Cari_Kart. It registers the strip's
// commands; three of them get empty handlers.
QWidget *TFRMANAFORM::buildDebtorPage()
{
    auto *page = new QWidget;
    auto *lay = new QVBoxLayout(page);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->setSpacing(2);
    auto *strip = new QHBoxLayout;
    strip->setSpacing(2);
    QStyle *st = style();
    strip->addWidget(
        makeButton(u"cxButton2"_s, u"<< Borçlu Seç"_s, st->standardIcon(QStyle::SP_ArrowBack)));
    strip->addWidget(makeButton(u"cxButton1"_s, u"Borçlu Tanımla"_s, icons::debtor()));
    strip->addWidget(makeButton(u"cxButton3"_s, u"Senet Bilgisine Git"_s, icons::noteFile()));
    strip->addWidget(makeButton(u"cxButton20"_s, u"Kayıt Arama"_s,
                                st->standardIcon(QStyle::SP_FileDialogContentsView)));
    strip->addWidget(makeButton(u"cxButton22"_s, u"Excel'e Aktar"_s,
                                st->standardIcon(QStyle::SP_DialogSaveButton)));
    strip->addStretch(1);
    lay->addLayout(strip);

    // The grid is built over the register here, but the register is only opened by
    // onUpperPageChanged when its tab is first shown.
    m_debtorGrid = new DataGrid(u"cxGrid3"_s, u"cxGrid3DBTableView1"_s, m_dm->Tbl_Cari_Kart, page);
    m_debtorGrid->setEditable(false);
    auto col = [](const QString &field, const QString &caption) {
        return GridColumn{.name = u"cxGrid3DBTableView1"_s + field,
                          .caption = caption,
                          .field = field,
                          .width = 100};
    };
    m_debtorGrid->setColumns({
        {.name = u"cxGrid3DBTableView1Column1"_s,
         .kind = ColumnKind::RowIcon,
         .width = 24,
         .readOnly = true,
         .filterable = false,
         .icon = icons::debtor()},
        col(u"BORCLU"_s, u"Borçlu Adı"_s),
        col(u"ADRES_1"_s, u"Adres"_s),
        col(u"ADRES_2"_s, u"Adres Devamı"_s),
        col(u"VERGI_DAIRESI"_s, u"Vergi Dairesi"_s),
        col(u"VERGI_NO"_s, u"Vergi No"_s),
        col(u"TC_NO"_s, u"T.C. No"_s),
        {.name = u"cxGrid3DBTableView1ID"_s, .caption = u"ID"_s, .field = u"ID"_s, .hidden = true},
    });
    // Columns fitted to the width.
    QHeaderView *h = m_debtorGrid->view()->horizontalHeader();
    // Every column stretches first; the next two calls then override section 0 only, so the icon
    // column stays 24 pixels wide. In the reverse order, the stretch would undo them.
    h->setSectionResizeMode(QHeaderView::Stretch);
    h->setSectionResizeMode(0, QHeaderView::Fixed);
    h->resizeSection(0, 24);
    // Sorted by the hidden ID column, so cards appear in ID order.
    m_debtorGrid->sortBy(u"cxGrid3DBTableView1ID"_s);
    m_debtorGrid->setFilterRowPrompt(u"Arama ve Filtreleme için tıklayınız ..."_s);
    // A count under the debtor name column shows how many cards the grid holds.
    m_debtorGrid->addSummary(u"cxGrid3DBTableView1BORCLU"_s, DataGrid::Summary::Count);
    // Activating a row runs the same command as the "<< Borçlu Seç" button, so it passes through
    // the same confirmation in takeOverDebtor.
    connect(m_debtorGrid, &DataGrid::rowActivated, this, [this] { runCommand(u"cxButton2"_s); });
    lay->addWidget(m_debtorGrid, 1);

    command(u"cxButton2"_s, [this] { takeOverDebtor(); });
    command(u"cxButton3"_s, [this] { showNotesTab(); });
    command(u"cxButton1"_s, {});
    command(u"cxButton20"_s, {});
    command(u"cxButton22"_s, {});
    return page;
}

void TFRMANAFORM::onUpperPageChanged(int index)
{
    // The debtor register is read when its tab is first shown.
    if (index == 1 && !m_dm->Tbl_Cari_Kart->isActive())
        runGuarded(this, [this] { m_dm->Tbl_Cari_Kart->open(); });
}

void TFRMANAFORM::showNotesTab()
{
    showUpperPage(UpperPage::NoteFile);
}

// ---- note file commands ----------------------------------------------------------------------

bool TFRMANAFORM::pendingChangesQuestion()
{
    // On Yes, the save's result is returned: a save stopped by a missing debtor name returns
    // false, and the caller then stops too. Any other answer discards the work through
    // cancelNoteFile and returns true.
    if (servicesOf(this).messages().ask(this,
                                        u"Yaptığınız değişiklikleri kaydetmek istiyor musunuz?"_s,
                                        u"Onay"_s, Messages::Information) == Messages::Yes)
        return saveNoteFile();
    cancelNoteFile();
    return true;
}

void TFRMANAFORM::addNoteFile()
{
    // Only a flag value of exactly 1 triggers the question; saveNoteFile and cancelNoteFile reset
    // it to 0.
    if (noteFileChanged() == 1 && !pendingChangesQuestion())
        return;
    m_editor->setEditingEnabled(true);
    Dataset *b = m_dm->Tbl_Senet_Borclu;
    // Written at once, empty, so that notes and collections can hang from it before saving.
    b->append();
    b->post();
    m_addedNoteFiles.append(b->value(u"ID"_s).toLongLong());
    b->edit();
    // The definitions dataset is also put into edit. Save and cancel end that edit through
    // endEdit.
    m_dm->Tbl_Tanimlar->edit();
    showUpperPage(UpperPage::NoteFile);
    m_editor->focusRow(kDebtorRow);
}

void TFRMANAFORM::changeNoteFile()
{
    // Same pending-work check as addNoteFile; afterwards the current note file, not a new one, is
    // opened for editing.
    if (noteFileChanged() == 1 && !pendingChangesQuestion())
        return;
    m_editor->setEditingEnabled(true);
    m_dm->Tbl_Senet_Borclu->edit();
    m_dm->Tbl_Tanimlar->edit();
    m_editor->focusRow(kDebtorRow);
}

// A note file is stored only with its debtor's name: the one being edited, and every one
// started by "Kayıt Ekle" in this unit of work. A missing name keeps the work as it is and
// shows that note file in the editor, on "Borçlu Adı".
bool TFRMANAFORM::checkDebtorNames()
{
    // An inactive dataset, or one lacking ID or BORCLU, passes unchecked. The row being edited is
    // tested first.
    Dataset *b = m_dm->Tbl_Senet_Borclu;
    if (!b->isActive())
        return true;
    const int idCol = b->fieldIndex(u"ID"_s);
    const int nameCol = b->fieldIndex(u"BORCLU"_s);
    if (idCol < 0 || nameCol < 0)
        return true;
    auto blank = [](const QVariant &v) { return v.toString().trimmed().isEmpty(); };
    int missing = -1;
    if (b->isEditing() && b->recNo() >= 0 && blank(b->value(nameCol)))
        missing = b->recNo();
    // The scan runs only while nothing is found and some note file was added. The current row is
    // read through value() so its unposted edits count. Example: with IDs {41, 42} added and row 3
    // holding ID 42 and a name of spaces, trimming leaves it empty, so missing becomes 3.
    for (int r = 0; missing < 0 && !m_addedNoteFiles.isEmpty() && r < b->recordCount(); ++r) {
        const bool current = r == b->recNo();
        if (m_addedNoteFiles.contains(
                (current ? b->value(idCol) : b->valueAt(r, idCol)).toLongLong()) &&
            blank(current ? b->value(nameCol) : b->valueAt(r, nameCol)))
            missing = r;
    }
    if (missing < 0)
        return true;
    // Before moving to the missing row, the current edit is posted or dropped, as browsing would
    // do.
    if (missing != b->recNo()) {
        endEdit(b);
        b->moveTo(missing);
    }
    m_editor->setEditingEnabled(true);
    // The offending row is left in edit, so the user can type the name at once.
    if (!b->isEditing())
        b->edit();
    servicesOf(this).messages().warn(this, kDebtorNameMissing, u"Uyarı"_s);
    m_editor->focusRow(kDebtorRow);
    return false;
}

// Saving stops before anything is written if a name is missing, and false reaches
// pendingChangesQuestion.
bool TFRMANAFORM::saveNoteFile()
{
    if (!checkDebtorNames())
        return false;
    // Pending edits are posted before the commit so they are included in it. Tbl_Tanimlar is not
    // posted here but is ended later by endEdit.
    for (Dataset *ds : {m_dm->Tbl_Senet_Borclu, m_dm->Tbl_Senet_Tutar, m_dm->Tbl_Senet_Tahsilat})
        if (ds->isEditing())
            ds->post();
    m_dm->Transaction->commitRetaining();
    // Cleared only after the commit: the added note files are now stored, and no later check needs
    // to find them.
    m_addedNoteFiles.clear();
    // Each dataset ends any leftover edit and is read again in full, so the grids show the
    // committed state.
    for (Dataset *ds : {m_dm->Tbl_Senet_Borclu, m_dm->Tbl_Senet_Tutar, m_dm->Tbl_Senet_Tahsilat,
                        m_dm->Tbl_Tanimlar}) {
        endEdit(ds);
        ds->fullRefresh();
    }
    m_noteFileChanged = 0;
    m_editor->setEditingEnabled(false);
    return true;
}

void TFRMANAFORM::cancelNoteFile()
{
    // Details are cancelled before the master. The rollback then discards rows already posted in
    // this unit of work, such as the empty row from addNoteFile, which cancel alone would leave.
    for (Dataset *ds : {m_dm->Tbl_Senet_Tutar, m_dm->Tbl_Senet_Tahsilat, m_dm->Tbl_Senet_Borclu})
        ds->cancel();
    m_dm->Transaction->rollbackRetaining();
    m_addedNoteFiles.clear();
    // Tbl_Tanimlar was only put into edit and not cancelled above; endEdit ends that edit here
    // before the refresh.
    for (Dataset *ds : {m_dm->Tbl_Senet_Tutar, m_dm->Tbl_Senet_Tahsilat, m_dm->Tbl_Senet_Borclu,
                        m_dm->Tbl_Tanimlar}) {
        endEdit(ds);
        ds->fullRefresh();
    }
    m_noteFileChanged = 0;
    m_editor->setEditingEnabled(false);
}

void TFRMANAFORM::deleteNoteFile()
{
    // An empty master warns and stops; otherwise the user must answer Yes to a warning prompt
    // before anything is removed.
    Dataset *b = m_dm->Tbl_Senet_Borclu;
    if (b->isEmpty()) {
        servicesOf(this).messages().warn(this, u"Silinecek kayıt bulunamadı !"_s, u"Uyarı"_s);
        return;
    }
    if (servicesOf(this).messages().ask(
            this, u"Borçlunun tüm senet ve tahsilatlarını silmek istiyor musunuz?"_s, u"Dikkat"_s,
            Messages::Warning) != Messages::Yes)
        return;
    // Details go first, then the master. Each remove takes the current row, so each loop runs
    // until its dataset shows no rows. Nothing here commits or sets m_noteFileChanged.
    for (Dataset *detail : {m_dm->Tbl_Senet_Tutar, m_dm->Tbl_Senet_Tahsilat}) {
        detail->first();
        while (!detail->isEmpty())
            detail->remove();
    }
    b->remove();
}

void TFRMANAFORM::takeOverDebtor()
{
    // An inactive or empty register, or any answer but Yes, leaves the note file untouched.
    Dataset *card = m_dm->Tbl_Cari_Kart;
    if (!card->isActive() || card->isEmpty())
        return;
    if (servicesOf(this).messages().ask(this,
                                        u"Seçili kayıt senet borçlu bilgisine aktarılsın mı?"_s,
                                        u"Bilgi"_s, Messages::Information) != Messages::Yes)
        return;
    // The card as the register shows it: the register's own transaction may hold a new card,
    // or changes to one, that the note file's transaction cannot see yet.
    QList<QPair<QString, QVariant>> particulars;
    // Every field in kCardFields is captured from the card before the note file is edited, so the
    // copy does not depend on the card staying current.
    for (const QString &field : kCardFields)
        particulars.append({field, card->value(field)});
    // The note file is put into edit without enabling the editor, and the read-back below leaves
    // it refreshed.
    Dataset *b = m_dm->Tbl_Senet_Borclu;
    b->edit();
    b->setValue(u"BORCLU_ID"_s, card->value(u"ID"_s));
    // The reference is written first, on its own: a database that copies the committed card
    // when BORCLU_ID changes (SENET_BORCLU_BORCLU_AL) does so before the copy below, which
    // also serves the card taken over again.
    b->post();
    b->edit();
    for (const auto &[field, value] : std::as_const(particulars))
        b->setValue(field, value);
    // Written (uncommitted) and read back.
    b->refresh();
    showUpperPage(UpperPage::NoteFile);
}

} // namespace ks
