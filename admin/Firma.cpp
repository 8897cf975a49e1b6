/*
 * Maintains the company registry through a two-page dialog: a read-only list of the registry
 * dataset's rows and an edit grid bound to the same dataset, whose current row the two keep in
 * step. "Firma Ekle" appends and posts a row at once, then "Kaydet" copies the empty template
 * database under a free time-based name and records it in DATA_YOL before committing the registry
 * transaction. "Vazgeç" rolls the transaction back instead. Deleting commits the row's removal
 * first and then removes its database file, but only when no other row names that file and neither
 * open connection uses it. Closing or destroying the window cancels and rolls back any half-done
 * edit once.
 */
#include "admin/Firma.h"

#include "data/DataModul.h"
#include "data/connection.h"
#include "data/datamodul_firma.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/session.h"
#include "data/transaction.h"
#include "platform/errorhandler.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "widgets/celleditors.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// The same small building on every row of the list.
QIcon companyIcon()
{
    // Draws a 16×16 building: a 10×13 body, a 2×3 grid of 2×1 windows (y at 4, 7 and 10, x at 5
    // and 9) and a 2×3 door at the bottom centre.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(60, 70, 90));
    p.setBrush(QColor(120, 150, 200));
    p.drawRect(3, 2, 10, 13);
    p.setBrush(QColor(235, 240, 250));
    for (int y = 4; y <= 10; y += 3)
        for (int x = 5; x <= 9; x += 4)
            p.drawRect(x, y, 2, 1);
    p.drawRect(7, 12, 2, 3);
    return QIcon(pm);
}

// The list's icon column: the row headers carry the icon and no number.
class IconRows : public QIdentityProxyModel
{
public:
    // Only the icon is stored. The source model is set after construction, by the caller.
    IconRows(const QIcon &icon, QObject *parent) : QIdentityProxyModel(parent), m_icon(icon) {}
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // Only the row headers change: the icon replaces the row number, and the empty display
        // text removes the number itself.
        if (o == Qt::Vertical) {
            if (role == Qt::DecorationRole)
                return m_icon;
            if (role == Qt::DisplayRole)
                return QString();
        }
        return QIdentityProxyModel::headerData(section, o, role);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Clearing ItemIsEditable keeps the list read-only even if edit triggers are turned on
        // later. Editing happens only in the grid.
        return QIdentityProxyModel::flags(index) & ~Qt::ItemIsEditable;
    }

private:
    QIcon m_icon;
};

bool isBlank(const QVariant &v)
{
    // Spaces alone count as blank: "  " trims to empty, so a code made only of spaces is refused
    // like a missing one.
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

// ---- database names ------------------------------------------------------------------------

QString companyDatabaseName(const QDateTime &at)
{
    // A time of 09:03:05 gives the year, an underscore, then "09_03_05". Month and day never
    // appear in the name.
    return at.toString(u"yyyy"_s) + u'_' + at.toString(u"HH_mm_ss"_s);
}

QString freeCompanyDatabaseName(const QDateTime &at, const QString &dataFolder,
                                const QStringList &taken)
{
    // A name holds only the year and the time of day, so two companies added at the same
    // second of any two days of a year meet: the later one takes the next free second.
    for (int s = 0; s < 24 * 3600; ++s) {
        // addSecs may carry the name into the next day or year. That new name is checked like any
        // other.
        const QString name = companyDatabaseName(at.addSecs(s));
        // Names listed in the registry are skipped even when their file is gone, so a row whose
        // database is missing never gets its name reused.
        if (taken.contains(name, Qt::CaseInsensitive))
            continue;
        // The file is looked up without regard to letter case, so "2024_09_03_05.fdb" on disk
        // blocks the same name in capitals.
        const QString file = resolveCaseInsensitive(dataFolder, name + u".FDB"_s);
        if (!QFileInfo::exists(file))
            return name;
    }
    // Reached only after every one of the 86400 seconds from `at` onward is taken.
    throw Error(u"Yeni firma için boş bir veri tabanı adı bulunamadı."_s);
}

// ---- TFrm_Firma_Tanimlari ------------------------------------------------------------------

TFrm_Firma_Tanimlari::TFrm_Firma_Tanimlari(Session &ctx, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctx(ctx),
      m_ds(ctx.firma->Tbl_Firma_Tanim), m_dataFolder(ctx.db.dataFolder)
{
    // Attached first, because every later servicesOf(this) call (messages, clock) depends on it.
    attachServices(this, ctx.services);
    setObjectName(u"Frm_Firma_Tanimlari"_s);
    setWindowTitle(u"Şirket Bilgisi"_s);

    auto *outer = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"cxPageControl1"_s);
    outer->addWidget(m_pages);

    // Page 0: the list.
    auto *listPage = new QWidget;
    listPage->setObjectName(u"cxTabSheet1"_s);
    auto *lv = new QVBoxLayout(listPage);
    DatasetModel *model = ctx.firma->Ds_Firma_Tanim;
    // The column order decides what the list shows: code, title, then database name.
    model->setColumns({{u"FIRMA_KODU"_s, u"Firma Kodu"_s},
                       {u"UNVANI"_s, u"Firma Ünvanı"_s},
                       {u"DATA_YOL"_s, u"Veri Tabanı Adı"_s}});
    m_list = new QTableView(listPage);
    m_list->setObjectName(u"cxGrid1DBTableView1"_s);
    // The proxy is parented to the dialog, so it lives as long as the window. The list reads the
    // dataset model through it.
    m_list->setModel(new IconRows(companyIcon(), this));
    static_cast<IconRows *>(m_list->model())->setSourceModel(model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setAlternatingRowColors(true);
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A fixed row height of 22 keeps the 16-pixel header icon from resizing rows.
    m_list->verticalHeader()->setDefaultSectionSize(22);
    lv->addWidget(m_list, 1);
    auto *lb = new QHBoxLayout;
    // Every button gets autoDefault turned off, so Enter in the grid never presses Save or Close
    // by accident.
    const auto button = [this](QBoxLayout *into, const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setMinimumSize(105, 28);
        into->addWidget(b);
        return b;
    };
    QPushButton *add = button(lb, u"Firma Ekle"_s, "cxButton1");
    QPushButton *change = button(lb, u"Firma Değiştir"_s, "cxButton2");
    QPushButton *del = button(lb, u"Firma Sil"_s, "cxButton3");
    lb->addStretch(1);
    m_close = button(lb, u"Kapat"_s, "cxButton4");
    lv->addLayout(lb);
    m_pages->addTab(listPage, u"Şirket Listesi"_s);

    // Page 1: the particulars of the current company.
    auto *editPage = new QWidget;
    editPage->setObjectName(u"cxTabSheet2"_s);
    auto *ev = new QVBoxLayout(editPage);
    m_grid = new RecordGrid(editPage);
    m_grid->setObjectName(u"cxDBVerticalGrid1"_s);
    using K = RecordGrid::Kind;
    const QString phone = phoneInputMask();
    // One entry per grid row, in display order. Rows with `shown` false are still added, with that
    // flag passed to the grid.
    const struct
    {
        const char16_t *caption;
        const char16_t *field;
        K kind;
        bool shown;
    } rows[] = {
        {u"Firma Kodu", u"FIRMA_KODU", K::Text, true},
        {u"Firma Ünvanı", u"UNVANI", K::Text, true},
        {u"Adresi", u"ADRES_1", K::Text, true},
        {u"Adres Devamı", u"ADRES_2", K::Text, true},
        {u"İlçe", u"ILCE", K::Text, false},
        {u"İl", u"IL", K::Text, false},
        {u"Posta Kodu", u"POSTA_KODU", K::Text, false},
        {u"Telefon No", u"TELEFON_1", K::Text, true},
        {u"Telefon No 2", u"TELEFON_2", K::Masked, false},
        {u"Faks No", u"FAKS", K::Text, true},
        {u"Gsm No", u"GSM", K::Masked, true},
        {u"Vergi Dairesi", u"VERGI_DAIRESI", K::Text, true},
        {u"Vergi No", u"VERGI_NO", K::Text, true},
        {u"Web Adresi", u"WEB_ADRESI", K::Text, true},
        {u"E-Mail Adresi", u"EMAIL_ADRESI", K::Text, true},
        {u"Banka Adı", u"OZEL_ALAN_1", K::Text, true},
        {u"Banka Şube", u"OZEL_ALAN_2", K::Text, true},
        {u"Şube Kodu", u"OZEL_ALAN_3", K::Text, true},
        {u"Hesap No", u"OZEL_ALAN_4", K::Text, true},
        {u"Notlar", u"NOTLAR", K::Memo, true},
        {u"Veri Tabanı Adı", u"DATA_YOL", K::ReadOnly, true},
    };
    // Row names run cxDBVerticalGrid1DBEditorRow1 to …21 in table order, because n is
    // pre-incremented.
    int n = 0;
    for (const auto &r : rows) {
        const QString field = QString::fromUtf16(r.field);
        // Besides the caption, field, kind and shown flag, the sixth entry is true only for
        // FIRMA_KODU, the mask is filled only for Masked kinds (TELEFON_2, GSM), and the last
        // entry is true only for GSM.
        m_grid->addRow({u"cxDBVerticalGrid1DBEditorRow"_s + QString::number(++n),
                        QString::fromUtf16(r.caption), field, r.kind, r.shown,
                        field == u"FIRMA_KODU"_s, r.kind == K::Masked ? phone : QString(),
                        field == u"GSM"_s});
    }
    // finish() is called once every row has been added and before the grid gets its dataset.
    m_grid->finish();
    ev->addWidget(m_grid, 1);
    auto *note = new QLabel(u"Uyarı : Firma Kodunu boş bırakmayınız."_s, editPage);
    note->setObjectName(u"Label1"_s);
    ev->addWidget(note);
    auto *eb = new QHBoxLayout;
    eb->addStretch(1);
    m_save = button(eb, u"Kaydet"_s, "cxButton5");
    m_cancel = button(eb, u"Vazgeç"_s, "cxButton6");
    ev->addLayout(eb);
    m_pages->addTab(editPage, u"Şirket Tanımları"_s);

    connect(add, &QPushButton::clicked, this, [this] { addCompany(); });
    connect(change, &QPushButton::clicked, this, [this] { changeCompany(); });
    connect(del, &QPushButton::clicked, this, [this] { deleteCompany(); });
    connect(m_save, &QPushButton::clicked, this, [this] { saveCompany(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancelCompany(); });
    connect(m_close, &QPushButton::clicked, this, [this] { closeWindow(); });

    // The list and the dataset share the current row; while a company is being added or
    // changed the list stays on it.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Equal rows mean the change came from the dataset side, through the handler
                // below. Returning here stops the two handlers from feeding each other.
                if (!current.isValid() || current.row() == m_ds->recNo())
                    return;
                if (m_editing) {
                    // While a record is being added or changed, the dataset must stay on that
                    // record, so the list is forced back to it.
                    m_list->selectRow(m_ds->recNo());
                    return;
                }
                runGuarded(this, [&] { m_ds->moveTo(current.row()); });
            });
    connect(model, &DatasetModel::currentRowChanged, this, [this](int row) {
        // The dataset moved on its own (open, refresh, delete), so the list follows it. A negative
        // row means no current record, and the selection is left alone.
        if (row >= 0 && m_list->currentIndex().row() != row)
            m_list->selectRow(row);
    });

    // The grid, Save and Cancel start disabled before the dataset opens.
    setEditing(false);
    runGuarded(this, [this] { m_ds->open(); });
    // The dataset is bound after open() so the grid reads live fields. If open failed, runGuarded
    // has already shown the error.
    m_grid->setDataset(m_ds);
    // On an empty registry recNo() is negative and nothing is selected.
    if (m_ds->recNo() >= 0)
        m_list->selectRow(m_ds->recNo());
    resize(720, 560);
    // Fixing the window at its resized size stops any later resizing.
    setFixedSize(size());
}

TFrm_Firma_Tanimlari::~TFrm_Firma_Tanimlari()
{
    // Covers a window destroyed without done(). m_released keeps the work from happening twice.
    releaseDataset();
}

void TFrm_Firma_Tanimlari::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The folder of the registry in use: new databases go beside it.
    m_dataFolder = m_ctx.db.dataFolder;
    m_list->setFocus();
}

void TFrm_Firma_Tanimlari::setEditing(bool on)
{
    // Kapat is disabled while editing, and closeWindow and reject test that flag, so neither Esc
    // nor Kapat can leave during an edit.
    m_editing = on;
    m_grid->setEnabled(on);
    m_save->setEnabled(on);
    m_cancel->setEnabled(on);
    m_close->setEnabled(!on);
}

bool TFrm_Firma_Tanimlari::refuseWhileEditing()
{
    // Returns true after telling the user, so each caller just returns.
    if (!m_editing)
        return false;
    servicesOf(this).messages().inform(
        this, u"Açık bir firma kaydı var. Önce Kaydet ya da Vazgeç seçiniz."_s, u"Bilgi"_s);
    return true;
}

void TFrm_Firma_Tanimlari::reopen()
{
    // Closing and reopening reads the rows again through the retained transaction, picking up what
    // was committed or rolled back.
    m_ds->close();
    m_ds->open();
}

void TFrm_Firma_Tanimlari::addCompany()
{
    if (refuseWhileEditing())
        return;
    runGuarded(this, [this] {
        // Adding mode and the new row's ID are what tell saveCompany to create a database for this
        // row.
        m_mode = Adding;
        m_pages->setCurrentIndex(1);
        setEditing(true);
        m_ds->append();
        // The ID is read before post(), while the appended row is still current, so save can later
        // recognise it.
        m_addedId = m_ds->value(u"ID"_s);
        // Posting at once puts the row in the dataset but not in the database. It becomes
        // permanent only at the commit in saveCompany, and cancelCompany's rollback removes it.
        m_ds->post();
        m_grid->focusField(u"FIRMA_KODU"_s);
    });
}

void TFrm_Firma_Tanimlari::changeCompany()
{
    if (refuseWhileEditing())
        return;
    // With no rows there is nothing for the grid to show, so the edit page is never opened.
    if (m_ds->isEmpty()) {
        servicesOf(this).messages().inform(this, u"Değiştirilecek firma kaydı bulunamadı !"_s,
                                           u"Bilgi"_s);
        return;
    }
    m_mode = Changing;
    // Clearing the ID means a save from this mode never copies the template, even if an earlier
    // add left one behind.
    m_addedId = QVariant();
    m_pages->setCurrentIndex(1);
    setEditing(true);
    m_grid->focusField(u"FIRMA_KODU"_s);
}

QString TFrm_Firma_Tanimlari::copyTemplate()
{
    QStringList taken;
    // Every DATA_YOL value is collected, the current row's included, so the new name clashes with
    // no registry entry.
    const int col = m_ds->fieldIndex(u"DATA_YOL"_s);
    for (int r = 0; r < m_ds->recordCount(); ++r)
        taken << m_ds->valueAt(r, col).toString();
    const QString name =
        freeCompanyDatabaseName(servicesOf(this).clock().now(), m_dataFolder, taken);
    // The template is looked up without regard to letter case, since the folder or file may be
    // spelled differently on disk.
    const QString from = resolveCaseInsensitive(m_dataFolder, u"Bos_Data/DATA.FDB"_s);
    // QFile::copy never replaces an existing file; a failed copy shows at sign-in.
    QFile::copy(from, joinPath(m_dataFolder, name + u".FDB"_s));
    return name;
}

void TFrm_Firma_Tanimlari::saveCompany()
{
    // Public and callable directly, so it checks the button state rather than relying on the
    // button alone.
    if (!m_save->isEnabled())
        return;
    runGuarded(this, [this] {
        // Refused before the template is copied: a refused save leaves no database behind.
        if (m_ds->recNo() >= 0 && isBlank(m_ds->value(u"FIRMA_KODU"_s))) {
            servicesOf(this).messages().inform(
                this, u"Firma kodu boş bırakılamaz. Lütfen firma kodu giriniz."_s, u"Bilgi"_s);
            m_grid->focusField(u"FIRMA_KODU"_s);
            return;
        }
        // Only the row "Firma Ekle" started gets a database of its own.
        if (m_mode == Adding && m_addedId.isValid() && m_ds->recNo() >= 0 &&
            m_ds->value(u"ID"_s) == m_addedId) {
            const QString name = copyTemplate();
            // DATA_YOL is written in its own edit and post, and the grid reloads so the new name
            // shows before the page changes.
            m_ds->edit();
            m_ds->setValue(u"DATA_YOL"_s, name);
            m_ds->post();
            m_grid->reload();
        }
        m_ds->post();
        // commitRetaining makes the row permanent while keeping the transaction open for the other
        // registry datasets.
        m_ctx.firma->IBTransaction->commitRetaining();
        // Cleared after the commit, so a later save never treats this row as new again.
        m_addedId = QVariant();
        m_ds->refresh();
        reopen();
        setEditing(false);
        m_pages->setCurrentIndex(0);
    });
}

void TFrm_Firma_Tanimlari::cancelCompany()
{
    // Public, so the disabled button alone does not stop direct calls outside an edit.
    if (!m_cancel->isEnabled())
        return;
    runGuarded(this, [this] {
        // cancel() drops any unposted field changes. rollbackRetaining then also undoes rows
        // already posted, such as the one addCompany appended.
        m_ds->cancel();
        m_ctx.firma->IBTransaction->rollbackRetaining();
        m_addedId = QVariant();
        reopen();
        setEditing(false);
        m_pages->setCurrentIndex(0);
    });
}

// The file of the current company, when deleting it can harm no other data: not the
// registry, not a file another company row names, not the database the program has open.
QString TFrm_Firma_Tanimlari::fileOfCurrentCompany() const
{
    const QString name = m_ds->value(u"DATA_YOL"_s).toString();
    // Only a bare file name can qualify: a value with folder parts gives an empty result, and so
    // does FIRMA in any letter case.
    if (!isBareFileName(name) || name.compare(u"FIRMA"_s, Qt::CaseInsensitive) == 0)
        return {};
    const int col = m_ds->fieldIndex(u"DATA_YOL"_s);
    // A match on any other row, compared without regard to letter case, means the file is shared
    // and must stay.
    for (int r = 0; r < m_ds->recordCount(); ++r)
        if (r != m_ds->recNo() &&
            m_ds->valueAt(r, col).toString().compare(name, Qt::CaseInsensitive) == 0)
            return {};
    const QFileInfo file(resolveCaseInsensitive(m_dataFolder, name + u".FDB"_s));
    if (!file.exists())
        return {};
    // Canonical paths let a file reached through different spellings or links compare equal with
    // the open connections' files.
    const QString path = file.canonicalFilePath();
    for (const fb::Connection *c :
         {m_ctx.firma->IBDatabase, m_ctx.data ? m_ctx.data->Database : nullptr}) {
        if (!c)
            continue;
        const QFileInfo open(c->databaseName());
        // On Windows the engine holds the company in use open and the delete fails; here
        // the file would vanish under the running program, so it is kept the same way.
        if (open.exists() && open.canonicalFilePath() == path)
            return {};
    }
    // An empty result at any step means no file is removed, while the row is still deleted.
    return path;
}

void TFrm_Firma_Tanimlari::deleteCompany()
{
    if (refuseWhileEditing())
        return;
    // At least one company must remain: with one row, or none, the delete is refused.
    if (m_ds->recordCount() < 2) {
        servicesOf(this).messages().inform(this, u"Tek Firma Silme İşlemi Yapılamaz !"_s,
                                           u"Bilgi"_s);
        return;
    }
    if (servicesOf(this).messages().ask(this, u"Firma kaydını silmek istiyor musunuz ?"_s,
                                        u"Bilgi"_s, Messages::Warning) != Messages::Yes)
        return;
    runGuarded(this, [this] {
        // Worked out before remove(), while the doomed row is still current. After remove() the
        // current row is another company.
        const QString file = fileOfCurrentCompany();
        // Row and file go together: the deletion is committed at once, then the file goes.
        m_ds->remove();
        // If the commit throws, runGuarded stops here and the file stays, so a file is never
        // removed for a row still in the registry.
        m_ctx.firma->IBTransaction->commitRetaining();
        if (!file.isEmpty())
            QFile::remove(file);
    });
}

void TFrm_Firma_Tanimlari::closeWindow()
{
    // Disabled during an edit, so Esc (through reject) does nothing until Kaydet or Vazgeç.
    if (!m_close->isEnabled())
        return;
    const bool closed = runGuarded(this, [this] {
        // Any state other than Browse means unposted changes, which are saved or dropped as the
        // user answers.
        if (m_ds->isActive() && m_ds->state() != Dataset::State::Browse) {
            if (servicesOf(this).messages().ask(
                    this, u"Yaptığınız değişiklikleri kaydetmek istiyor musunuz?"_s, u"Onay"_s,
                    Messages::Information) == Messages::Yes) {
                m_ds->post();
                m_ctx.firma->IBTransaction->commitRetaining();
            } else {
                m_ds->cancel();
                m_ctx.firma->IBTransaction->rollbackRetaining();
            }
            reopen();
        }
    });
    // The dialog is accepted only when runGuarded returns true. When it returns false the window
    // stays open.
    if (closed)
        accept();
}

void TFrm_Firma_Tanimlari::reject()
{
    // Esc is "Kapat", and like it only while nothing is being added or changed.
    closeWindow();
}

void releaseRegistryDataset(Dataset *ds, fb::Transaction *transaction, bool editing) noexcept
{
    // noexcept requires every failure to be caught here. The error is shown with no parent widget.
    try {
        // Only an edit in progress is rolled back. A browsing dataset is just closed, keeping
        // changes that were already committed.
        if (editing) {
            ds->cancel();
            transaction->rollbackRetaining();
        }
        ds->close();
    } catch (...) {
        showException(std::current_exception(), nullptr);
    }
}

void TFrm_Firma_Tanimlari::releaseDataset() noexcept
{
    // done() and the destructor both call this, and the flag makes the second call a no-op.
    if (m_released)
        return;
    m_released = true;
    // A window that goes while a company is half added leaves nothing behind.
    releaseRegistryDataset(m_ds, m_ctx.firma->IBTransaction, m_editing);
}

void TFrm_Firma_Tanimlari::done(int result)
{
    // Released before QDialog::done, so the dataset is closed and any open edit rolled back
    // however the dialog ends (accept or reject).
    releaseDataset();
    QDialog::done(result);
}

} // namespace ks
