/*
 * The debtor register: a grid over Tbl_Cari_Kart with a fixed left band, buttons to add, delete,
 * import, save and cancel, and, in Select mode, a button that hands the current card to the note
 * file. DatasetModel exposes the dataset, GuardedSortProxy sorts it by ID, and two connections
 * keep the grid's current row and the dataset's current card in step. Cells are edited through
 * RegisterDelegate. Every button first commits or drops any open cell editor. Saving commits and
 * cancelling rolls back on Transaction1, and done re-reads the whole table on the first close.
 */
#include "admin/cari_kart.h"

#include "admin/cariexcel.h"
#include "data/DataModul.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/session.h"
#include "data/transaction.h"
#include "platform/errorhandler.h"
#include "platform/errors.h"
#include "platform/services.h"
#include "widgets/celleditors.h"
#include "widgets/fixedcolumnview.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// The particulars a note file shares with a debtor card.
const QStringList &sharedFields()
{
    // OZEL_KOD and TELEFON_3 are not grid columns, but takeOverDebtor still compares and copies
    // them.
    static const QStringList f{u"BORCLU"_s,        u"OZEL_KOD"_s,  u"ADRES_1"_s, u"ADRES_2"_s,
                               u"VERGI_DAIRESI"_s, u"VERGI_NO"_s,  u"TC_NO"_s,   u"TELEFON_1"_s,
                               u"TELEFON_2"_s,     u"TELEFON_3"_s, u"NOTLAR"_s};
    return f;
}

// These values are the model columns in the order given to setColumns, so the two lists must
// change together. ColCount also sizes the width table.
enum Column {
    ColId,
    ColName,
    ColTcNo,
    ColAddress1,
    ColAddress2,
    ColTaxOffice,
    ColTaxNumber,
    ColPhone1,
    ColPhone2,
    ColNotes,
    ColCount
};
// The left band that stays in place: "Borçlu Adı" and "T.C. No" (ID, left of it, is hidden).
constexpr int kFixedFirst = ColName;
constexpr int kFixedLast = ColTcNo;

// Text editors sized to their column, and the remarks as a memo that drops down.
class RegisterDelegate : public QStyledItemDelegate
{
public:
    RegisterDelegate(Dataset *cards, DatasetModel *model, QObject *parent)
        : QStyledItemDelegate(parent), m_cards(cards), m_model(model)
    {
    }

    // Notes get a memo in which Tab moves focus instead of inserting a tab. Phone columns get the
    // phone input mask. Any other text column is limited to a quarter of its byte length, so a
    // 200-byte column allows 50 characters. Other kinds of column, a length of 0 or a field the
    // dataset lacks set no limit.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        if (index.column() == ColNotes) {
            auto *memo = new QPlainTextEdit(parent);
            memo->setTabChangesFocus(true);
            return memo;
        }
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (index.column() == ColPhone1 || index.column() == ColPhone2) {
            edit->setInputMask(phoneInputMask());
            return edit;
        }
        // f is negative when the model column has no field in the dataset.
        const int f = m_cards->fieldIndex(m_model->fieldOfColumn(index.column()));
        if (f >= 0) {
            const fb::Column &c = m_cards->columns()[size_t(f)];
            if (c.kind == fb::Column::Kind::Text && c.length > 0)
                edit->setMaxLength(int(c.length / 4)); // UTF-8: up to 4 bytes a character
        }
        return edit;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
            memo->setPlainText(text);
        else if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->setText(text);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        QString text;
        // A masked phone editor's text goes through phoneValue before the comparison below, so
        // mask characters alone do not count as a change.
        if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
            text = memo->toPlainText();
        else if (auto *edit = qobject_cast<QLineEdit *>(editor))
            text = edit->inputMask().isEmpty() ? edit->text() : phoneValue(edit->text());
        // An unchanged cell leaves the card out of edit state.
        if (text != index.data(Qt::EditRole).toString())
            model->setData(index, text, Qt::EditRole);
    }
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override
    {
        QRect r = option.rect;
        // The memo is at least 110 pixels tall and drops below its row when the row is shorter.
        if (index.column() == ColNotes)
            r.setHeight(std::max(r.height(), 110));
        editor->setGeometry(r);
    }

private:
    Dataset *m_cards;
    DatasetModel *m_model;
};

} // namespace

// Throws when there is no current card. Otherwise it puts the card's ID into the note file's
// current row and returns that ID. A throw at any step leaves the later steps, including the
// commit, undone.
qint64 takeOverDebtor(TFrm_DataModule &dm)
{
    Dataset *cards = dm.Tbl_Cari_Kart;
    Dataset *files = dm.Tbl_Senet_Borclu;
    if (!cards->isActive() || cards->recNo() < 0)
        throw Error(u"Aktarılacak borçlu kaydı bulunamadı !"_s);
    const qint64 debtor = cards->value(u"ID"_s).toLongLong();
    files->open();
    files->edit();
    files->setValue(u"BORCLU_ID"_s, debtor);
    // Written and read back: the database fills in the particulars of the saved card.
    files->refresh();
    // The register's own transaction may hold a card, or changes to it, that the note file's
    // transaction cannot see yet; the note file takes the card as the register shows it.
    bool differs = false;
    for (const QString &f : sharedFields())
        differs = differs || files->value(f).toString() != cards->value(f).toString();
    if (differs) {
        files->edit();
        for (const QString &f : sharedFields())
            files->setValue(f, cards->value(f));
        files->refresh();
    }
    // The card is posted and the data module's Transaction is committed only after the note file
    // holds the debtor.
    cards->post();
    dm.Transaction->commitRetaining();
    return debtor;
}

TFrm_Cari_Kart::TFrm_Cari_Kart(Session &ctx, CariKartMode mode, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctx(ctx),
      m_mode(mode)
{
    attachServices(this, ctx.services);
    setObjectName(u"Frm_Cari_Kart"_s);
    setWindowTitle(u"Borçlu Tanımları"_s);
    // The window is resizable from a starting size of 960×520.
    setSizeGripEnabled(true);
    resize(960, 520);

    Dataset *cards = m_ctx.data->Tbl_Cari_Kart;
    m_model = new DatasetModel(u"Ds_Cari_Kart"_s, cards, this);
    m_model->setColumns({{u"ID"_s, u"ID"_s},
                         {u"BORCLU"_s, u"Borçlu Adı"_s},
                         {u"TC_NO"_s, u"T.C. No"_s},
                         {u"ADRES_1"_s, u"Adres"_s},
                         {u"ADRES_2"_s, u"Adres Devamı"_s},
                         {u"VERGI_DAIRESI"_s, u"Vergi Dairesi"_s},
                         {u"VERGI_NO"_s, u"Vergi No"_s},
                         {u"TELEFON_1"_s, u"Telefon No 1"_s},
                         {u"TELEFON_2"_s, u"Telefon No 2"_s},
                         {u"NOTLAR"_s, u"Notlar"_s}});
    m_proxy = new GuardedSortProxy(this);
    m_proxy->setSourceModel(m_model);
    // Sorting uses the edit role, so values are compared as stored rather than as displayed.
    m_proxy->setSortRole(Qt::EditRole);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    m_grid = new FixedColumnView(this);
    m_grid->setObjectName(u"cxGrid1"_s);
    // Columns ColName through ColTcNo, Borçlu Adı and T.C. No, stay in place while the rest
    // scroll.
    m_grid->setFixedColumns(kFixedFirst, kFixedLast);
    m_grid->setModel(m_proxy);
    m_grid->configureParts([](QTableView *v) {
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setAlternatingRowColors(true);
        v->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
        v->verticalHeader()->hide();
        v->verticalHeader()->setDefaultSectionSize(22);
        v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        v->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        v->setWordWrap(false);
    });
    m_grid->fixedPart()->setObjectName(u"cxGrid1Sabit"_s);
    // Each part of the grid gets its own delegate, parented to that part, over the same dataset
    // and model.
    m_grid->setItemDelegate(new RegisterDelegate(cards, m_model, m_grid));
    m_grid->fixedPart()->setItemDelegate(new RegisterDelegate(cards, m_model, m_grid->fixedPart()));
    m_grid->setColumnHidden(ColId, true);
    // The 0 for ColId is never applied because the loop starts at ColName and the column is
    // hidden.
    const int widths[ColCount] = {0, 190, 100, 200, 150, 120, 100, 105, 105, 180};
    for (int c = ColName; c < ColCount; ++c)
        m_grid->setColumnWidth(c, widths[c]);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    outer->addWidget(m_grid, 1);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // Without auto-default, Enter is not turned into a button press while a cell has focus.
        b->setAutoDefault(false);
        b->setMinimumSize(105, 30);
        buttons->addWidget(b);
        return b;
    };
    QPushButton *add = button(u"Borçlu Ekle"_s, "cxButton3");
    QPushButton *del = button(u"Borçlu Sil"_s, "cxButton4");
    QPushButton *delAll = button(u"Tümünü Sil"_s, "cxButton6");
    QPushButton *excel = button(u"Excel'den Aktar"_s, "cxButton7");
    buttons->addStretch(1);
    m_select = button(u"<< Kayıt Seç"_s, "cxButton5");
    QPushButton *save = button(u"Kaydet"_s, "cxButton1");
    QPushButton *cancel = button(u"Vazgeç"_s, "cxButton2");
    outer->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, [this] { addCard(); });
    connect(del, &QPushButton::clicked, this, [this] { deleteCard(); });
    connect(delAll, &QPushButton::clicked, this, [this] { deleteAllCards(); });
    connect(excel, &QPushButton::clicked, this, [this] { importFromExcel(); });
    connect(m_select, &QPushButton::clicked, this, [this] { selectCard(); });
    connect(save, &QPushButton::clicked, this, [this] { saveCards(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cancelCards(); });

    // The grid's current row is the register's current card, both ways.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, cards](const QModelIndex &current) {
                if (!current.isValid())
                    return;
                // The proxy row is mapped back to the dataset row; moveTo is skipped when the
                // dataset is already there, so the two connections do not call each other in a
                // loop.
                const int row = m_proxy->mapToSource(current).row();
                if (row != cards->recNo())
                    runGuarded(this, [&] { cards->moveTo(row); });
            });
    connect(m_model, &DatasetModel::currentRowChanged, this, [this](int row) {
        const QModelIndex current = m_grid->currentIndex();
        // A row of -1, or a row the grid is already on, needs no move. Otherwise the current
        // column is kept, or Borçlu Adı is used if there is none.
        if (row < 0 || (current.isValid() && m_proxy->mapToSource(current).row() == row))
            return;
        focusCard(row, current.isValid() ? current.column() : int(ColName));
    });

    // selectCard also checks the mode, so it does nothing outside Select mode even when called
    // directly.
    m_select->setVisible(m_mode == CariKartMode::Select);
    runGuarded(this, [&] { cards->open(); });
    // Sorted by ID in ascending order, so cards appear in creation order if IDs increase, and an
    // added card comes last.
    m_proxy->sort(ColId, Qt::AscendingOrder);
    if (cards->recNo() >= 0)
        focusCard(cards->recNo(), ColName);
}

TFrm_Cari_Kart::~TFrm_Cari_Kart() = default;

QTableView *TFrm_Cari_Kart::grid() const
{
    return m_grid;
}

void TFrm_Cari_Kart::focusCard(int datasetRow, int column)
{
    // A dataset row outside the model gives an invalid index, and nothing changes.
    const QModelIndex at = m_proxy->mapFromSource(m_model->index(datasetRow, column));
    if (!at.isValid())
        return;
    m_grid->setCurrentIndex(at);
    m_grid->scrollTo(at);
}

void TFrm_Cari_Kart::finishGridEdit(bool commit)
{
    // An editor still open in either part of the grid is written (or dropped) first.
    m_grid->finishEditing(commit);
}

void TFrm_Cari_Kart::addCard()
{
    finishGridEdit(true);
    Dataset *cards = m_ctx.data->Tbl_Cari_Kart;
    // last, then append, then post gives a blank card that exists in the dataset at once; it is
    // committed only by Kaydet.
    if (!runGuarded(this, [&] {
            cards->last();
            cards->append();
            cards->post();
        }))
        return;
    focusCard(cards->recNo(), ColName);
    m_grid->setFocus();
}

void TFrm_Cari_Kart::deleteCard()
{
    // An open editor is dropped, not written, before a delete.
    finishGridEdit(false);
    Dataset *cards = m_ctx.data->Tbl_Cari_Kart;
    if (cards->isEmpty()) {
        servicesOf(this).messages().warn(this, u"Silinecek kayıt bulunamadı !"_s, u"Uyarı"_s);
        return;
    }
    if (servicesOf(this).messages().ask(this, u"Bu kaydı silmek istiyor musunuz?"_s, u"Dikkat"_s,
                                        Messages::Warning) != Messages::Yes)
        return;
    // remove acts on the current card, which the grid keeps equal to the selected row.
    runGuarded(this, [&] { cards->remove(); });
}

void TFrm_Cari_Kart::deleteAllCards()
{
    finishGridEdit(false);
    Dataset *cards = m_ctx.data->Tbl_Cari_Kart;
    if (cards->isEmpty()) {
        servicesOf(this).messages().warn(this, u"Silinecek kayıt bulunamadı !"_s, u"Uyarı"_s);
        return;
    }
    if (servicesOf(this).messages().ask(this, u"Kayıtların tümünü silmek istiyor musunuz?"_s,
                                        u"Dikkat"_s, Messages::Warning) != Messages::Yes)
        return;
    // Card by card; a card the database refuses stops it there, the earlier ones stay deleted.
    runGuarded(this, [&] {
        cards->first();
        // This relies on remove moving to another card, so each pass deletes one until the table
        // is empty.
        while (!cards->isEmpty())
            cards->remove();
    });
}

void TFrm_Cari_Kart::importFromExcel()
{
    finishGridEdit(true);
    TFrm_Excel dialog(m_ctx, this);
    // When m_runImport is set, it is given the dialog in place of the modal exec.
    if (m_runImport)
        m_runImport(dialog);
    else
        dialog.exec();
}

void TFrm_Cari_Kart::selectCard()
{
    if (m_mode != CariKartMode::Select)
        return;
    finishGridEdit(true);
    if (m_ctx.data->Tbl_Cari_Kart->isEmpty()) {
        servicesOf(this).messages().warn(this, u"Aktarılacak borçlu kaydı bulunamadı !"_s,
                                         u"Uyarı"_s);
        return;
    }
    // The signal is emitted only after takeOverDebtor succeeds, so 0 is never sent.
    qint64 debtor = 0;
    if (!runGuarded(this, [&] { debtor = takeOverDebtor(*m_ctx.data); }))
        return;
    Q_EMIT debtorTakenOver(debtor);
    accept();
}

void TFrm_Cari_Kart::saveCards()
{
    finishGridEdit(true);
    Dataset *cards = m_ctx.data->Tbl_Cari_Kart;
    // On failure the error is shown and the window stays open with the edits kept.
    if (runGuarded(this, [&] {
            cards->post();
            m_ctx.data->Transaction1->commitRetaining();
        }))
        accept();
}

void TFrm_Cari_Kart::cancelCards()
{
    finishGridEdit(false);
    Dataset *cards = m_ctx.data->Tbl_Cari_Kart;
    // If the cancel or the rollback fails, the error is shown and the window stays open.
    if (runGuarded(this, [&] {
            cards->cancel();
            m_ctx.data->Transaction1->rollbackRetaining();
        }))
        reject();
}

void TFrm_Cari_Kart::done(int result)
{
    // m_closing makes the full refresh happen once, even if done is reached again. A refresh error
    // is shown, but the window still closes.
    if (!m_closing) {
        m_closing = true;
        // Re-read in full, not only the current card: after "Vazgeç" the rows in memory
        // would otherwise still show cards that were rolled back.
        runGuarded(this, [&] { m_ctx.data->Tbl_Cari_Kart->fullRefresh(); });
    }
    QDialog::done(result);
}

void TFrm_Cari_Kart::keyPressEvent(QKeyEvent *event)
{
    // The window closes through its buttons only, so that every change is saved or dropped.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ks
