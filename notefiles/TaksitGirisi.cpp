/*
 * Builds the instalment plan dialog and writes its result to the note tables. The left grid of
 * line edits is read as raw texts by generate, which hands them to generatePlan. On a refusal it
 * warns and focuses the named input; on success it copies the returned notes into m_preview and
 * redraws the list and its footer. save reruns generate so the written plan always matches the
 * current inputs, checks that a debtor record is current, and passes issue date, currency, down
 * payment and notes to writeInstalmentPlan inside runGuarded, closing only when that succeeds. An
 * event filter gives the rows Enter navigation and select-on-focus and keeps the footer labels
 * aligned with the list columns.
 */
#include "notefiles/TaksitGirisi.h"

#include "data/DataModul.h"
#include "data/dataset.h"
#include "data/session.h"
#include "platform/errorhandler.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/services.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

const QString kDownPayment = u"PEŞİNAT"_s;
const QString kNoNoteFile = u"Senetlerin ekleneceği bir borçlu kaydı yok. Önce \"Kayıt Ekle\" "
                            u"ile bir borçlu kaydı oluşturunuz."_s;

// Every amount the dialog shows passes through here, so the input rows and the preview rows use
// one kuruş format.
QString kurusText(qint64 kurus)
{
    return formatKurus(kurus);
}

} // namespace

// Yields the ID of the record the debtor table stands on. It yields nothing when the table is
// closed, has no current row (recNo below 0) or that row's ID is null, so callers can refuse
// before writing notes that have no owner.
std::optional<qint64> currentNoteFileId(TFrm_DataModule &dm)
{
    Dataset *files = dm.Tbl_Senet_Borclu;
    if (!files->isActive() || files->recNo() < 0)
        return std::nullopt;
    const QVariant id = files->value(u"ID"_s);
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

void writeInstalmentPlan(TFrm_DataModule &dm, const PlanSave &plan)
{
    // The owner is checked before any table is opened, so a missing debtor record throws with
    // nothing inserted.
    const std::optional<qint64> owner = currentNoteFileId(dm);
    if (!owner)
        throw Error(kNoNoteFile);
    Dataset *notes = dm.Tbl_Senet_Tutar;
    Dataset *collections = dm.Tbl_Senet_Tahsilat;
    notes->open();
    collections->open();

    // A down payment of 0 or less writes neither the paid note nor its collection; only the
    // instalment notes follow.
    if (plan.downPaymentKurus > 0) {
        // The down payment is part of what was sold: a note of its own, paid at once and not
        // marked for printing, against the collection "PEŞİNAT" that paid it. So the notes
        // hold the whole amount, the collections what was received, and the balance (notes
        // minus collections, everywhere it is shown or printed) is what is still owed.
        const double amount = double(plan.downPaymentKurus) / 100.0;
        notes->insert();
        notes->setValue(u"SENET_BORCLU_ID"_s, *owner);
        notes->setValue(u"ODENDI"_s, 1);
        notes->setValue(u"KAYIT_TARIHI"_s, plan.issueDate);
        notes->setValue(u"VADE_TARIHI"_s, plan.issueDate);
        notes->setValue(u"NOTLAR"_s, kDownPayment);
        notes->setValue(u"PARA_BIRIMI"_s, plan.currency);
        // Note and collection carry the same amount, e.g. 25000 kuruş stored as 250.0 in both, so
        // the two cancel out in the balance.
        notes->setValue(u"TUTAR"_s, amount);
        notes->setValue(u"YAZDIR"_s, u"False"_s);
        notes->post();
        collections->insert();
        collections->setValue(u"SENET_BORCLU_ID"_s, *owner);
        collections->setValue(u"TARIH"_s, plan.issueDate);
        collections->setValue(u"NOTLAR"_s, kDownPayment);
        collections->setValue(u"PARA_BIRIMI"_s, plan.currency);
        collections->setValue(u"TUTAR"_s, amount);
        collections->post();
    }
    // One note per plan row, in list order; i counts from 0, so the third row gets the remark
    // "TAKSİTLER: 3.TAKSİT".
    for (qsizetype i = 0; i < plan.notes.size(); ++i) {
        const PlanNote &n = plan.notes.at(i);
        notes->insert();
        notes->setValue(u"SENET_BORCLU_ID"_s, *owner);
        // Unpaid and due on its own maturity, unlike the down payment note, which is paid and due
        // on the issue date.
        notes->setValue(u"ODENDI"_s, 0);
        notes->setValue(u"KAYIT_TARIHI"_s, plan.issueDate);
        notes->setValue(u"NOTLAR"_s,
                        QString(u"TAKSİTLER: "_s + QString::number(i + 1) + u".TAKSİT"_s));
        notes->setValue(u"PARA_BIRIMI"_s, plan.currency);
        notes->setValue(u"VADE_TARIHI"_s, n.maturity);
        // Whole kuruş over 100 is the nearest double; the column stores it back exactly.
        notes->setValue(u"TUTAR"_s, double(n.kurus) / 100.0);
        notes->setValue(u"YAZDIR"_s, u"True"_s);
        notes->post();
        notes->fullRefresh();
    }
    notes->fullRefresh();
}

TFrm_Taksit_Giris::TFrm_Taksit_Giris(Session &ctx, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctx(ctx)
{
    // Services are attached before the inputs are built because buildInputs reads today's date
    // through servicesOf(this).
    attachServices(this, ctx.services);
    setObjectName(u"Frm_Taksit_Giris"_s);
    setWindowTitle(u"Sıralı Senet "_s);
    setFixedSize(512, 474);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);
    auto *top = new QHBoxLayout;
    top->setSpacing(4);
    outer->addLayout(top, 1);

    auto *grid = new QFrame(this);
    grid->setObjectName(u"cxVerticalGrid1"_s);
    grid->setFixedWidth(272);
    buildInputs(grid);
    top->addWidget(grid);

    auto *box = new QWidget(this);
    buildPreview(box);
    top->addWidget(box, 1);

    auto *strip = new QFrame(this);
    strip->setFrameShape(QFrame::StyledPanel);
    auto *buttons = new QHBoxLayout(strip);
    buttons->setContentsMargins(6, 6, 6, 6);
    buttons->addStretch(1);
    m_create = new QPushButton(u"Senet Oluştur"_s, strip);
    m_create->setObjectName(u"cxButton1"_s);
    QFont bold = m_create->font();
    bold.setBold(true);
    m_create->setFont(bold);
    m_save = new QPushButton(u"Kaydet"_s, strip);
    m_save->setObjectName(u"cxButton2"_s);
    m_cancel = new QPushButton(u"Vazgeç"_s, strip);
    m_cancel->setObjectName(u"cxButton3"_s);
    // All three start without auto-default so Enter does not press Kaydet or Vazgeç; only Senet
    // Oluştur is made auto-default below.
    for (QPushButton *b : {m_create, m_save, m_cancel}) {
        b->setMinimumSize(100, 30);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // Enter after the last input row lands here and generates.
    m_create->setAutoDefault(true);
    outer->addWidget(strip);

    connect(m_create, &QPushButton::clicked, this, [this] { generate(); });
    // Kaydet regenerates on its own, so saving without first pressing Senet Oluştur still writes
    // the plan of the current inputs.
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancelPlan(); });
}

TFrm_Taksit_Giris::~TFrm_Taksit_Giris() = default;

// Builds one header label and one line edit per RowDef in a two-column grid. Each editor is stored
// in its member through the row's pointer and appended to m_rows in display order, which Enter
// navigation follows.
void TFrm_Taksit_Giris::buildInputs(QWidget *grid)
{
    grid->setStyleSheet(
        u"QFrame#cxVerticalGrid1 { background: white; border: 1px solid #a0a0a0; }"
        "QLabel[gridHeader=\"true\"] { background: #eeeeee; border: none;"
        " border-right: 1px solid #c8c8c8; border-bottom: 1px solid #c8c8c8; padding-left: 4px; }"
        "QLineEdit { border: none; border-bottom: 1px solid #c8c8c8; padding: 0 3px;"
        " background: white; }"
        "QLineEdit:focus { background: #fff8d8; }"_s);
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setHorizontalSpacing(0);
    layout->setVerticalSpacing(0);

    const QString today = formatDate(servicesOf(this).clock().today());
    // name becomes the editor's object name; date rows get an input mask and number rows right
    // alignment.
    struct RowDef
    {
        const char *name;
        QString caption;
        QLineEdit **editor;
        QString initial;
        bool date;
        bool number;
    };
    // The array order is the display and Enter order, which is why Row5 comes before Row4 and Row7
    // before Row6.
    const RowDef rows[] = {
        {"cxVerticalGrid1EditorRow1", u"Düzenleme Tarihi"_s, &m_issueDate, today, true, false},
        {"cxVerticalGrid1EditorRow2", u"İşlem Tutarı"_s, &m_amount, kurusText(0), false, true},
        // Shown so that a down payment can be recorded with the plan.
        {"cxVerticalGrid1EditorRow3", u"Peşinat"_s, &m_downPayment, kurusText(0), false, true},
        {"cxVerticalGrid1EditorRow5", u"Para Birim"_s, &m_currency, u"TL"_s, false, false},
        {"cxVerticalGrid1EditorRow4", u"Açıklama"_s, &m_description, u"TAKSİTLENDİRME"_s, false,
         false},
        {"cxVerticalGrid1EditorRow7", u"Vade Başlangıç Tarihi"_s, &m_startDate, today, true, false},
        {"cxVerticalGrid1EditorRow6", u"Her ayın"_s, &m_dayOfMonth, QString(), false, false},
        {"cxVerticalGrid1EditorRow8", u"Vade Aralığı"_s, &m_interval, u"30 "_s, false, true},
        {"cxVerticalGrid1EditorRow9", u"Senet Adedi"_s, &m_count, u"0 "_s, false, true},
    };
    // Row headers are 120 pixels wide unless the font needs more for the longest caption.
    int headerWidth = 120;
    // A caption 150 pixels wide, for example, makes every header 160, so all editors start at the
    // same x.
    for (const RowDef &def : rows)
        headerWidth =
            std::max(headerWidth, grid->fontMetrics().horizontalAdvance(def.caption) + 10);
    int r = 0;
    for (const RowDef &def : rows) {
        auto *label = new QLabel(def.caption, grid);
        label->setProperty("gridHeader", true);
        label->setFixedWidth(headerWidth);
        label->setFixedHeight(21);
        auto *edit = new QLineEdit(grid);
        edit->setObjectName(QString::fromLatin1(def.name));
        edit->setFixedHeight(21);
        if (def.date)
            edit->setInputMask(u"99.99.9999;_"_s);
        if (def.number)
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->setText(def.initial);
        label->setBuddy(edit);
        // Each editor is watched for the select-on-focus and Enter handling in eventFilter.
        edit->installEventFilter(this);
        layout->addWidget(label, r, 0);
        layout->addWidget(edit, r, 1);
        *def.editor = edit;
        m_rows.append(edit);
        ++r;
    }
    m_currency->setMaxLength(20); // PARA_BIRIMI's width
    m_dayOfMonth->setMaxLength(10);
    // An empty stretch row after the last editor keeps the fixed-height rows packed at the top of
    // the frame.
    layout->setRowStretch(r, 1);

    // Amounts and counts show in their display formats once the user leaves them.
    for (QLineEdit *e : {m_amount, m_downPayment, m_interval, m_count})
        connect(e, &QLineEdit::editingFinished, this, [this] { normaliseNumbers(); });
}

// A two-column read-only list of maturity and amount, with a footer frame under it whose count and
// sum labels are placed by hand under the columns. The closing showPreview fills both from the
// still empty m_preview, giving "Senet Sayısı : 0".
void TFrm_Taksit_Giris::buildPreview(QWidget *box)
{
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_list = new QTreeWidget(box);
    m_list->setObjectName(u"cxTreeList1"_s);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({u"Vade Tarihi"_s, u"Senet Tutarı"_s});
    m_list->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    m_list->setRootIsDecorated(false);
    m_list->setSortingEnabled(false);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setUniformRowHeights(true);
    m_list->setAlternatingRowColors(true);
    m_list->header()->setStretchLastSection(true);
    m_list->header()->setSectionsMovable(false);
    m_list->setColumnWidth(0, 110);
    v->addWidget(m_list, 1);

    m_footer = new QFrame(box);
    m_footer->setObjectName(u"cxTreeList1Footer"_s);
    m_footer->setFixedHeight(22);
    m_footer->setStyleSheet(u"QFrame#cxTreeList1Footer { background: #eeeeee;"
                            " border: 1px solid #a0a0a0; border-top: none; }"_s);
    m_footerCount = new QLabel(m_footer);
    m_footerCount->setObjectName(u"footerCount"_s);
    m_footerSum = new QLabel(m_footer);
    m_footerSum->setObjectName(u"footerSum"_s);
    m_footerSum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v->addWidget(m_footer);
    // Resizes of the footer and of the header sections both rerun layoutFooter, so the labels
    // follow the columns.
    m_footer->installEventFilter(this);
    connect(m_list->header(), &QHeaderView::sectionResized, this, [this] { layoutFooter(); });
    showPreview();
}

// Places the two footer labels from the header's section positions. offset converts from the
// list's viewport, which sits inside the list frame, to the footer's content area, and h0 leaves a
// one-pixel border above and below.
void TFrm_Taksit_Giris::layoutFooter()
{
    const QHeaderView *h = m_list->header();
    const int offset = m_list->frameWidth() - m_footer->contentsRect().left();
    const int h0 = m_footer->height() - 2;
    // The count may run past its column; the sum sits at the right edge of the second.
    m_footerCount->setGeometry(offset + h->sectionViewportPosition(0) + 4, 1,
                               std::max(h->sectionSize(0) - 4, m_footerCount->sizeHint().width()),
                               h0);
    m_footerSum->setGeometry(offset + h->sectionViewportPosition(1), 1, h->sectionSize(1) - 6, h0);
}

// Rebuilds the list from m_preview. The visible texts are formatted, while UserRole keeps the raw
// date and kuruş count. The footer sum is added in kuruş, e.g. notes of 33334, 33333 and 33333
// give 100000. The count label is resized before layout so its size hint is current.
void TFrm_Taksit_Giris::showPreview()
{
    m_list->clear();
    qint64 sum = 0;
    QList<QTreeWidgetItem *> items;
    for (const PlanNote &n : std::as_const(m_preview)) {
        auto *item = new QTreeWidgetItem({formatDate(n.maturity), kurusText(n.kurus)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(0, Qt::UserRole, n.maturity);
        item->setData(1, Qt::UserRole, n.kurus);
        items.append(item);
        sum += n.kurus;
    }
    m_list->addTopLevelItems(items);
    m_footerCount->setText(u"Senet Sayısı : "_s + QString::number(m_preview.size()));
    m_footerSum->setText(formatKurusPlain(sum));
    m_footerCount->adjustSize();
    layoutFooter();
}

// Maps the input named by a refused outcome to its editor. A value outside the listed cases falls
// through to the count editor, so the result is not null once the inputs are built.
QLineEdit *TFrm_Taksit_Giris::editor(PlanInput input) const
{
    switch (input) {
    case PlanInput::IssueDate:
        return m_issueDate;
    case PlanInput::Amount:
        return m_amount;
    case PlanInput::DownPayment:
        return m_downPayment;
    case PlanInput::StartDate:
        return m_startDate;
    case PlanInput::DayOfMonth:
        return m_dayOfMonth;
    case PlanInput::Interval:
        return m_interval;
    case PlanInput::Count:
        return m_count;
    }
    return m_count;
}

// Collects the raw texts for generatePlan; the currency is read separately in save.
PlanTexts TFrm_Taksit_Giris::texts() const
{
    PlanTexts t;
    t.issueDate = m_issueDate->text();
    t.amount = m_amount->text();
    t.downPayment = m_downPayment->text();
    t.startDate = m_startDate->text();
    t.dayOfMonth = m_dayOfMonth->text();
    t.interval = m_interval->text();
    t.count = m_count->text();
    return t;
}

void TFrm_Taksit_Giris::normaliseNumbers()
{
    // Only values that read cleanly are reformatted; anything else stays as typed so the
    // generation can say what is wrong with it.
    for (QLineEdit *e : {m_amount, m_downPayment}) {
        // Amounts that parse are rewritten through kurusText, so the field shows the same format
        // as the preview.
        if (const std::optional<qint64> k = parseKurus(e->text()))
            e->setText(kurusText(*k));
    }
    for (QLineEdit *e : {m_interval, m_count}) {
        const QString t = e->text().trimmed();
        // An empty interval or count reads as 0, so a cleared row becomes "0 ".
        const std::optional<double> v = t.isEmpty() ? std::optional<double>(0) : parseAmount(t);
        // Only whole values under 1e15 in magnitude are rewritten, with a trailing space like the
        // initial "30 " and "0 ": "12" becomes formatInteger(12) plus a space, while a fractional
        // value stays as typed.
        if (v && *v == std::floor(*v) && std::abs(*v) < 1e15)
            e->setText(formatInteger(qint64(*v)) + u' ');
    }
}

// Normalises first so generatePlan sees the reformatted texts. m_last keeps the whole outcome,
// which save reads for the issue date and down payment. Silent stops without a message, Refused
// warns and focuses and selects the input it names, and only Ok replaces the preview.
bool TFrm_Taksit_Giris::generate()
{
    normaliseNumbers();
    m_last = generatePlan(texts());
    switch (m_last.status) {
    case PlanOutcome::Status::Silent:
        return false;
    case PlanOutcome::Status::Refused: {
        servicesOf(this).messages().warn(this, m_last.message, u"Uyarı"_s);
        QLineEdit *e = editor(m_last.input);
        e->setFocus();
        e->selectAll();
        return false;
    }
    case PlanOutcome::Status::Ok:
        break;
    }
    m_preview = m_last.notes;
    showPreview();
    return true;
}

void TFrm_Taksit_Giris::save()
{
    // What is written is what the inputs give now; a stopped generation writes nothing.
    if (!generate() || m_preview.isEmpty())
        return;
    // Checked here as well as in writeInstalmentPlan so the user gets a warning, with no table
    // opened and nothing written.
    if (!currentNoteFileId(*m_ctx.data)) {
        servicesOf(this).messages().warn(this, kNoNoteFile, u"Uyarı"_s);
        return;
    }
    PlanSave plan;
    plan.issueDate = m_last.issueDate;
    plan.currency = m_currency->text();
    plan.downPaymentKurus = m_last.parameters.downPaymentKurus;
    plan.notes = m_preview;
    // Only a true result from runGuarded closes the dialog with accept; otherwise it stays open
    // with its inputs as they were.
    if (runGuarded(this, [&] { writeInstalmentPlan(*m_ctx.data, plan); }))
        accept();
}

// Calls the base QDialog::reject, not the virtual reject: the override calls back into this
// method, so the virtual call would recurse without end.
void TFrm_Taksit_Giris::cancelPlan()
{
    QDialog::reject();
}

void TFrm_Taksit_Giris::reject()
{
    // Escape is "Vazgeç": nothing has been written.
    cancelPlan();
}

bool TFrm_Taksit_Giris::eventFilter(QObject *watched, QEvent *event)
{
    // Returns false so the footer still handles its own resize.
    if (watched == m_footer && event->type() == QEvent::Resize) {
        layoutFooter();
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        // Entering a row selects its value, so typing replaces it (a click would otherwise
        // add digits to "0 ").
        if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && m_rows.contains(edit))
            QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Return and keypad Enter are both taken; returning true keeps the key from the editor and
        // from the dialog's default-button handling.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const qsizetype i = m_rows.indexOf(qobject_cast<QLineEdit *>(watched));
            // Only the input rows navigate; Enter in any other watched object goes on to QDialog.
            if (i >= 0) {
                // Enter moves to the next row; after the last, to "Senet Oluştur".
                if (i + 1 < m_rows.size()) {
                    m_rows.at(i + 1)->setFocus();
                    m_rows.at(i + 1)->selectAll();
                } else {
                    m_create->setFocus();
                }
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ks
