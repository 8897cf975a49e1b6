/*
 * Shows the unpaid notes due on or before a date in a read-only grid, with the current row's
 * remarks beside it and a footer of the row count and total amount. The list is built once into
 * the shared Tbl_Senet_Vade_Liste. The grid selection and the dataset's current row follow each
 * other both ways. Dataset signals refresh the remarks and the footer. Printing binds the report
 * datasets, and editing notes opens TFrm_Notlar and then returns to the same row. Closing stores
 * the start-up switch in acilis.ini and closes the dataset.
 */
#include "due/Vadesi_Gelen.h"
#include "platform/services.h"

#include "data/DataModul.h"
#include "data/datamodul_firma.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/session.h"
#include "due/Notlar.h"
#include "due/headerstrip.h"
#include "platform/errorhandler.h"
#include "platform/formats.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "reports/DtModulRapor.h"
#include "reports/reportcommands.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// A new IniFile is made on every call, so each read or write goes to the file as it is at that
// moment.
IniFile acilis()
{
    return IniFile(settingsFile(u"acilis.ini"_s));
}

// Stored remarks end every line with CR LF, as remarksText writes them; the memo shows plain line
// breaks.
QString remarksForDisplay(const QVariant &v)
{
    QString text = v.toString();
    text.replace(u"\r\n"_s, u"\n"_s);
    return text;
}

} // namespace

// Despite the left outer join, a borrower with no amount rows has a null ODENDI, which fails
// ODENDI=0, so such rows never appear. Both tables have ID and NOTLAR; this file reads the note's
// ones as ID1 and NOTLAR1.
QString dueListSql()
{
    // The date goes in as a parameter so that no date format is involved.
    return QStringList{
        u"SELECT  SENET_BORCLU.*,  SENET_TUTAR.* FROM   SENET_BORCLU"_s,
        u"  left outer join SENET_TUTAR ON SENET_BORCLU.ID = SENET_TUTAR.SENET_BORCLU_ID"_s,
        u" where (ODENDI=0) AND (VADE_TARIHI<=:TARIH)"_s,
        u" ORDER BY BORCLU"_s,
    }
        .join(u'\n');
}

void buildDueList(Session &ctx, const QDate &today)
{
    Dataset *ds = ctx.data->Tbl_Senet_Vade_Liste;
    // The dataset is closed before its select and parameter change. first() leaves no current row
    // when the list is empty.
    ds->close();
    ds->setSelectSql(dueListSql());
    ds->setParameter(u"TARIH"_s, today);
    ds->open();
    ds->first();
}

TFrm_Vadesi_Gelen::TFrm_Vadesi_Gelen(TFrm_DataModule_Rapor &rapor, QWidget *parent,
                                     const QDate &today)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_ctx(rapor.session()), m_rapor(rapor)
{
    attachServices(this, rapor.session().services);
    Session &ctx = m_ctx;
    setObjectName(u"Frm_Vadesi_Gelen"_s);
    setWindowTitle(u"Vadesi Gelen Senetler"_s);
    setFixedSize(849, 463);

    // The list is opened before the model is made over it.
    buildDueList(ctx, today.isValid() ? today : servicesOf(this).clock().today());
    Dataset *ds = ctx.data->Tbl_Senet_Vade_Liste;

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(makeHeaderStrip(
        u"Vadesi Gelen Senetler :"_s,
        u"Bu ekranda vadesi gelen senetleri izleyebilir ve çıktı alabilirsiniz."_s, this));

    auto *centre = new QHBoxLayout;
    centre->setContentsMargins(6, 6, 6, 6);
    m_gridBox = new QVBoxLayout;
    m_gridBox->setSpacing(0);
    centre->addLayout(m_gridBox, 1);

    // The plain grid: read-only, whole rows, columns filling the width.
    auto *model = new DatasetModel(u"Ds_Vade_Liste_Grid"_s, ds, this);
    model->setReadOnly(true);
    model->setColumns({
        {u"TAKIP_NO"_s, u"Senet Takip No"_s},
        {u"OZEL_KOD"_s, u"Özel Kod"_s},
        {u"VADE_TARIHI"_s, u"Vade Tarihi"_s},
        {u"BORCLU"_s, u"Borçlu "_s},
        {u"TELEFON_1"_s, u"Telefon"_s},
        {u"NOTLAR1"_s, u"Notlar"_s},
        {u"PARA_BIRIMI"_s, u"Para Birimi"_s},
        {u"TUTAR"_s, u"Senet Tutarı"_s},
    });
    m_view = new QTableView(this);
    m_view->setObjectName(u"cxGrid1DBTableView1"_s);
    m_view->setModel(model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Rows start one line high; ResizeToContents with word wrap lets multi-line remarks make a row
    // taller.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_view->setWordWrap(true);
    m_view->setAlternatingRowColors(true);
    QPalette pal = m_view->palette();
    pal.setColor(QPalette::AlternateBase, pal.color(QPalette::ToolTipBase));
    m_view->setPalette(pal);
    m_grid = m_view;
    m_gridBox->addWidget(m_view, 1);
    m_footer = new QLabel(this);
    m_footer->setObjectName(u"footer"_s);
    m_gridBox->addWidget(m_footer);

    // Dataset to view: selectRow fires the view's currentRowChanged, whose handler finds the row
    // equal to recNo and does not move the dataset, so the two never loop. After setGrid, m_view
    // is null and nothing is selected.
    auto follow = [this, ds, model] {
        if (m_view && ds->recNo() >= 0)
            m_view->selectRow(ds->recNo());
        Q_UNUSED(model);
    };
    connect(model, &DatasetModel::currentRowChanged, this, follow);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [ds](const QModelIndex &current) {
                // View to dataset: the dataset moves only when the row differs.
                if (current.isValid() && current.row() != ds->recNo())
                    ds->moveTo(current.row());
            });

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(u"cxDBMemo1"_s);
    m_memo->setReadOnly(true);
    m_memo->setFixedWidth(185);
    QFont bold = m_memo->font();
    bold.setBold(true);
    m_memo->setFont(bold);
    QPalette memoPal = m_memo->palette();
    memoPal.setColor(QPalette::Text, Qt::blue);
    m_memo->setPalette(memoPal);
    centre->addWidget(m_memo);
    outer->addLayout(centre, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 4, 6, 6);
    auto button = [this, bottom](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setMinimumWidth(100);
        bottom->addWidget(b);
        return b;
    };
    QPushButton *printButton = button(u"cxButton1"_s, u"&Yazdır"_s);
    m_excel = button(u"cxButton2"_s, u"Excel'e Aktar"_s);
    // Stays disabled until setExcelExport gives a non-empty function.
    m_excel->setEnabled(false);
    m_startup = new QCheckBox(u"Açılışta vadesi gelen senetleri göster"_s, this);
    m_startup->setObjectName(u"cxCheckBox1"_s);
    bottom->addWidget(m_startup);
    bottom->addStretch(1);
    QPushButton *notesButton = button(u"cxButton3"_s, u"Notları Düzenle"_s);
    QPushButton *closeButton = button(u"cxButton4"_s, u"&Kapat"_s);
    outer->addLayout(bottom);

    connect(printButton, &QPushButton::clicked, this,
            [this] { runGuarded(this, [this] { print(); }); });
    connect(m_excel, &QPushButton::clicked, this, [this] {
        if (m_export)
            runGuarded(this, m_export);
    });
    connect(notesButton, &QPushButton::clicked, this,
            [this] { runGuarded(this, [this] { editNotes(); }); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    // Every scroll recomputes the whole footer total over all rows.
    for (auto signal : {&Dataset::scrolled, &Dataset::rowsReset})
        connect(ds, signal, this, [this] {
            showCurrentNote();
            updateFooter();
        });
    connect(ds, &Dataset::rowChanged, this, [this] {
        showCurrentNote();
        updateFooter();
    });
    // The list was opened before these connections, so the first display is done by hand.
    showCurrentNote();
    updateFooter();
    follow();

    if (parent)
        move(parent->window()->geometry().center() - rect().center());
}

TFrm_Vadesi_Gelen::~TFrm_Vadesi_Gelen() = default;

void TFrm_Vadesi_Gelen::setGrid(QWidget *grid)
{
    // A null grid or the one already in place is ignored. The footer is deleted for good, so
    // updateFooter does nothing afterwards.
    if (!grid || grid == m_grid)
        return;
    delete m_grid;
    delete m_footer;
    m_view = nullptr;
    m_footer = nullptr;
    grid->setParent(this);
    m_grid = grid;
    m_gridBox->addWidget(grid, 1);
}

void TFrm_Vadesi_Gelen::setExcelExport(std::function<void()> exportGrid)
{
    m_export = std::move(exportGrid);
    // An empty function disables the button again.
    m_excel->setEnabled(bool(m_export));
}

void TFrm_Vadesi_Gelen::showCurrentNote()
{
    const Dataset *ds = m_ctx.data->Tbl_Senet_Vade_Liste;
    const QString text =
        ds->isActive() && ds->recNo() >= 0 ? remarksForDisplay(ds->value(u"NOTLAR1"_s)) : QString();
    // The text is only set when it changes, so the memo is not reset on every signal.
    if (m_memo->toPlainText() != text)
        m_memo->setPlainText(text);
}

void TFrm_Vadesi_Gelen::updateFooter()
{
    // There is no footer once setGrid has replaced the plain grid.
    if (!m_footer)
        return;
    const Dataset *ds = m_ctx.data->Tbl_Senet_Vade_Liste;
    qint64 cents = 0;
    // With no TUTAR column, col is -1 and the total stays 0. Null amounts add 0.
    const int col = ds->fieldIndex(u"TUTAR"_s);
    for (int r = 0; col >= 0 && r < ds->recordCount(); ++r)
        cents += ds->centsAt(r, col).value_or(0);
    // Whole units, rounded half away from zero as a ",0" format does.
    const qint64 units = (cents >= 0 ? cents + 50 : cents - 50) / 100;
    m_footer->setText(u"Kayıt: %1    Senet Tutarı: %2"_s.arg(formatInteger(ds->recordCount()),
                                                             formatInteger(units)));
}

void TFrm_Vadesi_Gelen::preparePrint()
{
    TFrm_DataModule *dm = m_ctx.data;
    TFrm_DataModule_Rapor *r = &m_rapor;
    r->Fr_Senet_Ayar.bindTo(dm->Ds_Senet_Ayar);
    r->Fr_Senet_Borclu.bindTo(dm->Ds_Senet_Borclu);
    r->Fr_Senet_Tutar.bindTo(dm->Ds_Senet_Tutar);
    r->Fr_Senet_Tahsilat.bindTo(dm->Ds_Senet_Tahsilat);
    r->Fr_Vadesi_Gelen.bindTo(dm->Ds_Senet_Vade_Liste);
    // The firm frame is bound only when a firm module exists.
    if (m_ctx.firma)
        r->Fr_Firma.bindTo(m_ctx.firma->Ds_Firmalar);
    r->loadTemplate(reportTemplatePath(ReportCommand::DueNotes));
}

void TFrm_Vadesi_Gelen::print()
{
    preparePrint();
    m_rapor.showReport(this);
}

void TFrm_Vadesi_Gelen::editNotes()
{
    Dataset *ds = m_ctx.data->Tbl_Senet_Vade_Liste;
    // The position is taken before the editor because saving there re-reads the list.
    const Dataset::Bookmark mark = ds->bookmark();
    const QVariant note = ds->recNo() >= 0 ? ds->value(u"ID1"_s) : QVariant();
    {
        // The editor is scoped so it is gone before the position is restored.
        TFrm_Notlar editor(m_ctx, this);
        editor.exec();
    }
    // The list was re-read, so the mark may be gone; the note itself is still there.
    if (!ds->gotoBookmark(mark) && note.isValid())
        ds->locate(u"ID1"_s, note);
}

void TFrm_Vadesi_Gelen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The switch is read only on the first show, so a later show cannot overwrite the user's
    // change. Only the exact text "True" checks it.
    if (m_shown)
        return;
    m_shown = true;
    m_startup->setChecked(acilis().read(u"VADE_LISTE"_s, u"DURUM"_s) == u"True"_s);
}

void TFrm_Vadesi_Gelen::done(int result)
{
    // m_closing stops a nested done, such as one from closeEvent, while closing is under way. The
    // scope guard clears it on return, so a later call runs again.
    if (m_closing)
        return;
    m_closing = true;
    const auto reopen = qScopeGuard([this] { m_closing = false; });
    // The switch is written every time; a write that fails (Ayarlar missing, acilis.ini
    // read-only) is reported once and the window closes all the same: the switch is a
    // preference, and the window must never hold the program.
    runGuarded(this, [this] {
        // The values are written exactly as showEvent compares them.
        acilis().write(u"VADE_LISTE"_s, u"DURUM"_s,
                       m_startup->isChecked() ? u"True"_s : u"False"_s);
    });
    // This step is guarded apart from the ini write, so a failure in one still lets the other run.
    runGuarded(this, [this] {
        m_ctx.data->Tbl_Senet_Vade_Liste->close();
        // A filter row's conditions end with the window.
        m_ctx.data->Tbl_Senet_Vade_Liste->clearFilter();
    });
    QDialog::done(result);
}

void TFrm_Vadesi_Gelen::closeEvent(QCloseEvent *event)
{
    // The title bar has no close box, but a window manager may close it anyway (Alt+F4):
    // that is "&Kapat".
    if (isVisible())
        done(QDialog::Accepted);
    event->accept();
}

void showDueNotesWindow(TFrm_DataModule_Rapor &rapor, QWidget *parent)
{
    // The window lives on the stack and is destroyed when exec returns.
    TFrm_Vadesi_Gelen window(rapor, parent);
    window.exec();
}

} // namespace ks
