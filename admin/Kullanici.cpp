/*
 * Maintains the user registry with the same two-page pattern as the company window: a read-only
 * list whose password column is masked, and an edit grid bound to the same dataset. A typed
 * password lives only in the grid's editor until a save or a confirmed close hashes it into SIFRE
 * and commits the registry transaction. Adding posts a row at once and Vazgeç rolls it back. A
 * delete is left in the transaction. Closing or destroying the window releases the dataset once,
 * rolling back any edit still open.
 */
#include "admin/Kullanici.h"

#include "admin/Firma.h"
#include "data/datamodul_firma.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/session.h"
#include "data/transaction.h"
#include "platform/errorhandler.h"
#include "platform/passwordhash.h"
#include "platform/services.h"
#include "widgets/recordgrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

QIcon userIcon()
{
    // Draws a 16×16 user figure: a 6-pixel round head above a rounded 11×6.5 body.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(60, 70, 90));
    p.setBrush(QColor(120, 150, 200));
    p.drawEllipse(QRectF(5, 1.5, 6, 6));
    p.drawRoundedRect(QRectF(2.5, 8.5, 11, 6.5), 3, 3);
    return QIcon(pm);
}

// The list: an icon on every row header, and the password column as a fixed row of
// placeholder characters, so neither a hash nor its length reaches the screen.
class UserRows : public QIdentityProxyModel
{
public:
    UserRows(int passwordColumn, QObject *parent)
        : QIdentityProxyModel(parent), m_icon(userIcon()), m_password(passwordColumn)
    {
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The password column is masked for display, edit and tooltip roles. Any other column or
        // role passes through unchanged.
        if (index.column() == m_password &&
            (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole)) {
            // DisplayRole is read from the source whatever role was asked for, and only its
            // emptiness is used.
            const QVariant v = QIdentityProxyModel::data(index, Qt::DisplayRole);
            // A non-empty value of any length becomes six U+25CF bullets. An empty one stays
            // empty, so a row without a password can still be told apart.
            return v.toString().isEmpty() ? QString() : QString(6, QChar(0x25CF));
        }
        return QIdentityProxyModel::data(index, role);
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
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
        // Clearing ItemIsEditable keeps the list read-only. Changes go through the grid.
        return QIdentityProxyModel::flags(index) & ~Qt::ItemIsEditable;
    }

private:
    QIcon m_icon;
    int m_password;
};

bool isBlank(const QVariant &v)
{
    // Spaces alone count as blank, so a user name of "   " is refused.
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

TFrm_Kullanici::TFrm_Kullanici(Session &ctx, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctx(ctx),
      m_ds(ctx.firma->Tbl_Kullanici)
{
    attachServices(this, ctx.services);
    setObjectName(u"Frm_Kullanici"_s);
    setWindowTitle(u"Kullanıcı Bilgisi"_s);

    auto *outer = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"cxPageControl1"_s);
    outer->addWidget(m_pages);

    auto *listPage = new QWidget;
    listPage->setObjectName(u"cxTabSheet1"_s);
    auto *lv = new QVBoxLayout(listPage);
    DatasetModel *model = ctx.firma->Ds_Kullanici;
    // SIFRE is the second column, which is why the proxy is built with column 1.
    model->setColumns({{u"KULLANICI_ADI"_s, u"Kullanıcı Adı"_s}, {u"SIFRE"_s, u"Şifre"_s}});
    m_list = new QTableView(listPage);
    m_list->setObjectName(u"cxGrid1DBTableView1"_s);
    auto *rows = new UserRows(1, this);
    rows->setSourceModel(model);
    m_list->setModel(rows);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setAlternatingRowColors(true);
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(22);
    lv->addWidget(m_list, 1);
    auto *lb = new QHBoxLayout;
    const auto button = [this](QBoxLayout *into, const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setMinimumSize(115, 28);
        into->addWidget(b);
        return b;
    };
    QPushButton *add = button(lb, u"Kullanıcı Ekle"_s, "cxButton1");
    QPushButton *change = button(lb, u"Kullanıcı Değiştir"_s, "cxButton2");
    QPushButton *del = button(lb, u"Kullanıcı Sil"_s, "cxButton3");
    lb->addStretch(1);
    m_close = button(lb, u"Kapat"_s, "cxButton4");
    lv->addLayout(lb);
    m_pages->addTab(listPage, u"Kullanıcı Listesi"_s);

    auto *editPage = new QWidget;
    editPage->setObjectName(u"cxTabSheet2"_s);
    auto *ev = new QVBoxLayout(editPage);
    m_grid = new RecordGrid(editPage);
    m_grid->setObjectName(u"cxDBVerticalGrid1"_s);
    using K = RecordGrid::Kind;
    const struct
    {
        const char16_t *caption;
        const char16_t *field;
        K kind;
        bool shown;
    } gridRows[] = {
        {u"Kullanıcı Adı", u"KULLANICI_ADI", K::Text, true},
        {u"Şifre", u"SIFRE", K::Password, true},
        {u"Ekle", u"EKLE", K::Check, false},
        {u"Değiştir", u"DEGISTIR", K::Check, false},
        {u"Sil", u"SIL", K::Check, false},
        {u"İncele", u"INCELE", K::Check, false},
        {u"Yönetici", u"YONETICI", K::Check, false},
    };
    int n = 0;
    // The shown flag is passed twice: visible rows (name and password) get the sixth entry true,
    // and the hidden check-box rows get it false.
    for (const auto &r : gridRows)
        m_grid->addRow({u"cxDBVerticalGrid1DBEditorRow"_s + QString::number(++n),
                        QString::fromUtf16(r.caption), QString::fromUtf16(r.field), r.kind, r.shown,
                        r.shown});
    m_grid->finish();
    ev->addWidget(m_grid, 1);
    auto *eb = new QHBoxLayout;
    eb->addStretch(1);
    m_save = button(eb, u"Kaydet"_s, "cxButton5");
    m_cancel = button(eb, u"Vazgeç"_s, "cxButton6");
    ev->addLayout(eb);
    m_pages->addTab(editPage, u"Kullanıcı Tanımları"_s);

    connect(add, &QPushButton::clicked, this, [this] { addUser(); });
    connect(change, &QPushButton::clicked, this, [this] { changeUser(); });
    connect(del, &QPushButton::clicked, this, [this] { deleteUser(); });
    connect(m_save, &QPushButton::clicked, this, [this] { saveUser(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancelUser(); });
    connect(m_close, &QPushButton::clicked, this, [this] { closeWindow(); });

    // A typed password is only held by its editor until the save hashes it; the row goes
    // into edit state so that closing asks about it.
    connect(m_grid, &RecordGrid::edited, this, [this](const QString &field) {
        // Only SIFRE triggers this, and only on an open dataset not already editing.
        if (field == u"SIFRE"_s && m_ds->isActive() && !m_ds->isEditing())
            runGuarded(this, [this] { m_ds->edit(); });
    });

    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Equal rows mean the dataset side caused the change. Returning stops the two
                // handlers from echoing each other.
                if (!current.isValid() || current.row() == m_ds->recNo())
                    return;
                if (m_editing) {
                    // While editing, the list is put back on the record being edited.
                    m_list->selectRow(m_ds->recNo());
                    return;
                }
                runGuarded(this, [&] { m_ds->moveTo(current.row()); });
            });
    connect(model, &DatasetModel::currentRowChanged, this, [this](int row) {
        if (row >= 0 && m_list->currentIndex().row() != row)
            m_list->selectRow(row);
    });

    setEditing(false);
    // The grid, Save and Cancel are disabled before the dataset opens. The grid is bound only
    // after open().
    runGuarded(this, [this] { m_ds->open(); });
    m_grid->setDataset(m_ds);
    if (m_ds->recNo() >= 0)
        m_list->selectRow(m_ds->recNo());
    resize(620, 400);
    setFixedSize(size());
}

TFrm_Kullanici::~TFrm_Kullanici()
{
    releaseDataset();
}

QLineEdit *TFrm_Kullanici::passwordEditor() const
{
    // Every caller dereferences the result, so the SIFRE row's editor must be a QLineEdit.
    return qobject_cast<QLineEdit *>(m_grid->editor(u"SIFRE"_s));
}

void TFrm_Kullanici::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_list->setFocus();
}

void TFrm_Kullanici::setEditing(bool on)
{
    m_editing = on;
    m_grid->setEnabled(on);
    m_save->setEnabled(on);
    m_cancel->setEnabled(on);
    // Disabling Kapat during an edit also blocks Esc, since reject goes through closeWindow.
    m_close->setEnabled(!on);
}

bool TFrm_Kullanici::refuseWhileEditing()
{
    if (!m_editing)
        return false;
    servicesOf(this).messages().inform(
        this, u"Açık bir kullanıcı kaydı var. Önce Kaydet ya da Vazgeç seçiniz."_s, u"Bilgi"_s);
    return true;
}

void TFrm_Kullanici::reopen()
{
    // Closing and reopening reads the rows again through the retained transaction.
    m_ds->close();
    m_ds->open();
}

void TFrm_Kullanici::addUser()
{
    if (refuseWhileEditing())
        return;
    runGuarded(this, [this] {
        m_pages->setCurrentIndex(1);
        setEditing(true);
        m_ds->append();
        // The new row starts with YONETICI set to "False" and is posted at once. Only saveUser's
        // commit makes it permanent, and Vazgeç's rollback removes it.
        m_ds->setValue(u"YONETICI"_s, u"False"_s);
        m_ds->post();
        m_grid->focusField(u"KULLANICI_ADI"_s);
    });
}

void TFrm_Kullanici::changeUser()
{
    if (refuseWhileEditing())
        return;
    if (m_ds->isEmpty()) {
        servicesOf(this).messages().inform(this, u"Değiştirilecek kullanici kaydı bulunamadı !"_s,
                                           u"Bilgi"_s);
        return;
    }
    // Unlike addUser, nothing is appended: the current row is edited in place.
    m_pages->setCurrentIndex(1);
    setEditing(true);
    m_grid->focusField(u"KULLANICI_ADI"_s);
}

// What the password editor holds goes into SIFRE as a hash; an empty editor keeps what is
// stored. A password an older version kept as typed is hashed on the way.
void TFrm_Kullanici::storeTypedPassword()
{
    // With no current row there is nothing to write to.
    if (m_ds->recNo() < 0)
        return;
    const QString typed = passwordEditor()->text();
    const QString stored = m_ds->value(u"SIFRE"_s).toString();
    QString hash;
    // A typed password wins. If the editor is empty, a stored value that fails isPasswordHash is
    // hashed instead. If stored is empty or already a hash, nothing is written.
    if (!typed.isEmpty())
        hash = hashPassword(typed);
    else if (!stored.isEmpty() && !isPasswordHash(stored))
        hash = hashPassword(stored);
    if (hash.isEmpty())
        return;
    // edit() is called only when there is a hash to write, so saving an unchanged password leaves
    // the row alone.
    m_ds->edit();
    m_ds->setValue(u"SIFRE"_s, hash);
}

void TFrm_Kullanici::saveUser()
{
    if (!m_save->isEnabled())
        return;
    runGuarded(this, [this] {
        // Refused only when both the editor and the stored value are empty, so an existing user
        // can be saved without retyping the password.
        const bool noPassword =
            passwordEditor()->text().isEmpty() && m_ds->value(u"SIFRE"_s).toString().isEmpty();
        if (m_ds->recNo() < 0 || isBlank(m_ds->value(u"KULLANICI_ADI"_s)) || noPassword) {
            servicesOf(this).messages().inform(this, u"Kullanıcı Adı ve Şifre  Boş Bırakılamaz !"_s,
                                               u"Bilgi"_s);
            m_grid->focusField(u"KULLANICI_ADI"_s);
            return;
        }
        // The password is hashed before post(), so the commit never stores the typed text.
        storeTypedPassword();
        m_ds->post();
        m_ctx.firma->IBTransaction->commitRetaining();
        // The editor is cleared after the commit, so the typed text is not held any longer than
        // the save.
        passwordEditor()->clear();
        // A full refresh here instead of reopen(), so the saved row's stored hash is read back.
        m_ds->fullRefresh();
        // The sign-in's list keeps the signed-in user as its current row.
        if (m_ctx.firma->Tbl_Kullanicilar->isActive())
            m_ctx.firma->Tbl_Kullanicilar->fullRefresh();
        setEditing(false);
        m_pages->setCurrentIndex(0);
    });
}

void TFrm_Kullanici::cancelUser()
{
    if (!m_cancel->isEnabled())
        return;
    runGuarded(this, [this] {
        // cancel() drops unposted changes, and rollbackRetaining undoes rows already posted, such
        // as a newly added user.
        m_ds->cancel();
        m_ctx.firma->IBTransaction->rollbackRetaining();
        // Cleared so a typed but abandoned password cannot reach the next record's save.
        passwordEditor()->clear();
        reopen();
        setEditing(false);
        m_pages->setCurrentIndex(0);
    });
}

void TFrm_Kullanici::deleteUser()
{
    if (refuseWhileEditing())
        return;
    // At least one user must remain: with one row, or none, the delete is refused.
    if (m_ds->recordCount() < 2) {
        servicesOf(this).messages().inform(this, u"Tek Kullanıcıda Silme İşlemi Yapılamaz !"_s,
                                           u"Bilgi"_s);
        return;
    }
    if (servicesOf(this).messages().ask(this, u"Kullanıcı kaydını silmek istiyor musunuz ?"_s,
                                        u"Bilgi"_s, Messages::Warning) != Messages::Yes)
        return;
    // Left in the registry transaction: the next save (here or in the company window)
    // makes it permanent, a "Vazgeç" brings the user back.
    runGuarded(this, [this] { m_ds->remove(); });
}

void TFrm_Kullanici::closeWindow()
{
    if (!m_close->isEnabled())
        return;
    // The dialog is accepted only when runGuarded returns true.
    const bool closed = runGuarded(this, [this] {
        // A state other than Browse includes the edit started by typing a password, so an unsaved
        // password is always asked about.
        if (m_ds->isActive() && m_ds->state() != Dataset::State::Browse) {
            if (servicesOf(this).messages().ask(
                    this, u"Yaptığınız değişiklikleri kaydetmek istiyor musunuz?"_s, u"Onay"_s,
                    Messages::Information) == Messages::Yes) {
                // Hashed before post(), the same order as in saveUser.
                storeTypedPassword();
                m_ds->post();
                m_ctx.firma->IBTransaction->commitRetaining();
            } else {
                m_ds->cancel();
                m_ctx.firma->IBTransaction->rollbackRetaining();
            }
            // Cleared whichever way the user answered, so no typed text outlives the decision.
            passwordEditor()->clear();
            reopen();
        }
    });
    if (closed)
        accept();
}

void TFrm_Kullanici::reject()
{
    // Esc goes through closeWindow and is ignored while Kapat is disabled.
    closeWindow();
}

void TFrm_Kullanici::releaseDataset() noexcept
{
    // The flag keeps done() and the destructor from releasing the dataset twice.
    if (m_released)
        return;
    m_released = true;
    releaseRegistryDataset(m_ds, m_ctx.firma->IBTransaction, m_editing);
}

void TFrm_Kullanici::done(int result)
{
    // Released before QDialog::done, so any open edit is rolled back however the dialog ends.
    releaseDataset();
    QDialog::done(result);
}

} // namespace ks
