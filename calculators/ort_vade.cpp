/*
 * Runs the average maturity calculator dialog: an in-memory table of typed rows, a grid with its
 * own cell editors and Enter navigation, a footer of per-column totals, and fields for the monthly
 * rate and the transaction date. Rows are added and removed only through the window's buttons.
 * "HESAPLA" commits any open edit, checks the inputs, hands the rows to computeAverageMaturity and
 * writes the day counts, shares and discounted amounts back into the table, which repaints the
 * grid and footer through the model's signals. Export goes through a callback set by the caller,
 * which uses writeToXls.
 */
#include "calculators/ort_vade.h"

#include "calculators/averagematurity.h"
#include "platform/formats.h"
#include "platform/services.h"
#include "platform/xlswriter.h"
#include "widgets/celleditors.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// Input mask: two digits, dot, two digits, dot, four digits, with '_' shown in unfilled places.
const QString kDateMask = u"00.00.0000;_"_s;

// ---- the table ---------------------------------------------------------------------------------

} // namespace

OrtVadeTable::OrtVadeTable(QObject *parent) : QAbstractTableModel(parent)
{
    setObjectName(u"Tbl_Ort_Vade"_s);
}

// Adds one empty row at the end and returns its index; ids come from m_nextId, which only grows,
// so an id is not reused after a removal.
int OrtVadeTable::appendRow()
{
    const int r = int(m_rows.size());
    beginInsertRows({}, r, r);
    Row row;
    row.id = m_nextId++;
    m_rows.append(row);
    endInsertRows();
    return r;
}

// An index outside the table is ignored.
void OrtVadeTable::removeRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

// No bounds check: row must exist. Gun, Valor and ValorTutar are adjacent columns, so one
// dataChanged covers all three.
void OrtVadeTable::setResults(int row, int gun, double valor, double valorTutar)
{
    Row &r = m_rows[row];
    r.gun = gun;
    r.valor = valor;
    r.valorTutar = valorTutar;
    Q_EMIT dataChanged(index(row, Gun), index(row, ValorTutar));
}

// A flat table: valid parents have no children.
int OrtVadeTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int OrtVadeTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// Numbers align right. EditRole returns the stored QVariant as it is, empty for a value never
// typed or never calculated; DisplayRole formats it, and an empty value shows as empty text.
QVariant OrtVadeTable::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &r = m_rows[index.row()];
    const int c = index.column();
    if (role == Qt::TextAlignmentRole) {
        if (c == Tutar || c == Gun || c == Valor || c == ValorTutar)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (role == Qt::EditRole) {
        switch (c) {
        case Vade:
            return r.vade;
        case Tutar:
            return r.tutar;
        case BelgeNo:
            return r.belgeNo;
        case Borclu:
            return r.borclu;
        case Gun:
            return r.gun;
        case Valor:
            return r.valor;
        case ValorTutar:
            return r.valorTutar;
        default:
            return {};
        }
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (c) {
    case Vade:
        return r.vade.isValid() ? formatDate(r.vade.toDate()) : QString();
    case Tutar:
        return r.tutar.isValid() ? formatAmount(r.tutar.toDouble()) : QString();
    case BelgeNo:
        return r.belgeNo;
    case Borclu:
        return r.borclu;
    case Gun:
        return r.gun.isValid() ? QString::number(r.gun.toInt()) : QString();
    case Valor:
        return r.valor.isValid() ? formatAmount(r.valor.toDouble()) : QString();
    case ValorTutar:
        return r.valorTutar.isValid() ? formatAmount(r.valorTutar.toDouble()) : QString();
    default:
        return {};
    }
}

QVariant OrtVadeTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Captions in column order; a section past the last gives an empty string.
    static const QStringList captions{u"Vade"_s, u"Tutar"_s, u"Belge No"_s,   u"Borçlu"_s,
                                      u"Gün"_s,  u"Valör"_s, u"Valör Tutar"_s};
    return captions.value(section);
}

Qt::ItemFlags OrtVadeTable::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the typed columns, Vade through Borclu, are editable; the result columns are written by
    // setResults alone.
    if (index.column() <= Borclu)
        f |= Qt::ItemIsEditable;
    return f;
}

bool OrtVadeTable::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= m_rows.size())
        return false;
    Row &r = m_rows[index.row()];
    switch (index.column()) {
    case Vade:
        // A value that does not convert to a valid QDate is stored as empty, so calculate() will
        // stop at that row.
        r.vade =
            value.isValid() && value.toDate().isValid() ? QVariant(value.toDate()) : QVariant();
        break;
    case Tutar:
        r.tutar = value.isValid() ? QVariant(value.toDouble()) : QVariant();
        break;
    case BelgeNo:
        // Cut to 30 and 150 characters, the same limits the text editors enforce.
        r.belgeNo = value.toString().left(30);
        break;
    case Borclu:
        r.borclu = value.toString().left(150);
        break;
    default:
        return false;
    }
    Q_EMIT dataChanged(index, index);
    return true;
}

// Sums the column over every row, an empty value counting as 0. The Vade column shows the row
// count after a space, e.g. " 3" for three rows; the text columns return empty text, which the
// footer skips.
QString OrtVadeTable::footerText(int column) const
{
    double sum = 0;
    qint64 days = 0;
    for (const Row &r : m_rows) {
        switch (column) {
        case Tutar:
            sum += r.tutar.toDouble();
            break;
        case Gun:
            days += r.gun.toInt();
            break;
        case Valor:
            sum += r.valor.toDouble();
            break;
        case ValorTutar:
            sum += r.valorTutar.toDouble();
            break;
        default:
            break;
        }
    }
    switch (column) {
    case Vade:
        return u" "_s + formatInteger(m_rows.size());
    case Gun:
        return formatInteger(days);
    case Tutar:
    case Valor:
    case ValorTutar:
        return formatAmountPlain(sum);
    default:
        return {};
    }
}

namespace {

// ---- cell editors ------------------------------------------------------------------------------

// Dates and amounts take the grids' shared editors; the texts are limited to their columns.
class OrtVadeDelegate : public CellDelegate
{
public:
    explicit OrtVadeDelegate(QObject *parent) : CellDelegate(parent)
    {
        setColumnKind(OrtVadeTable::Vade, CellKind::Date);
        setColumnKind(OrtVadeTable::Tutar, CellKind::Amount);
        setEmptyTextIsNull(false);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        // Text columns get a plain line edit capped at the column's stored length; every other
        // column uses the shared editor chosen by its kind.
        const int length = index.column() == OrtVadeTable::BelgeNo  ? 30
                           : index.column() == OrtVadeTable::Borclu ? 150
                                                                    : 0;
        if (!length)
            return CellDelegate::createEditor(parent, option, index);
        auto *line = new QLineEdit(parent);
        line->setFrame(false);
        line->setMaxLength(length);
        return line;
    }

    // Escape belongs to the window (it closes it), not to the cell editor. Enter goes on to
    // the grid, which writes the cell at once; a second, queued write would find the editor
    // already gone.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The cast is read only after the type checks below confirm a key event.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (event->type() == QEvent::ShortcutOverride && key->key() == Qt::Key_Escape)
            return false;
        if (event->type() == QEvent::KeyPress &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            return false;
        return CellDelegate::eventFilter(watched, event);
    }
};

// The footer under the grid: one text per column, placed under the column's header section.
class OrtVadeFooter : public QWidget
{
public:
    // Repaints on every model change and whenever a column is resized, so the texts follow the
    // header sections.
    OrtVadeFooter(OrtVadeGrid *grid, OrtVadeTable *table, QWidget *parent)
        : QWidget(parent), m_grid(grid), m_table(table)
    {
        setObjectName(u"footer"_s);
        // Same height as a grid row (font height + 8).
        setFixedHeight(fontMetrics().height() + 8);
        auto update = [this] { this->update(); };
        connect(table, &QAbstractItemModel::dataChanged, this, update);
        connect(table, &QAbstractItemModel::rowsInserted, this, update);
        connect(table, &QAbstractItemModel::rowsRemoved, this, update);
        connect(table, &QAbstractItemModel::modelReset, this, update);
        connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, update);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.setPen(palette().mid().color());
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(palette().windowText().color());
        const QHeaderView *h = m_grid->horizontalHeader();
        // Header positions are relative to the grid's viewport; adding the frame and any visible
        // vertical header brings them into the footer's own coordinates.
        const int x0 =
            m_grid->frameWidth() +
            (m_grid->verticalHeader()->isVisible() ? m_grid->verticalHeader()->width() : 0);
        for (int c = 0; c < OrtVadeTable::ColumnCount; ++c) {
            const QString text = m_table->footerText(c);
            if (text.isEmpty())
                continue;
            // A 3 px inset on each side of the column.
            const QRect cell(x0 + h->sectionViewportPosition(c) + 3, 0, h->sectionSize(c) - 6,
                             height());
            // The row count sits left under Vade; the sums sit right, like their columns.
            const Qt::Alignment a = c == OrtVadeTable::Vade ? Qt::AlignLeft : Qt::AlignRight;
            p.drawText(cell, int(a | Qt::AlignVCenter), text);
        }
    }

private:
    OrtVadeGrid *m_grid;
    OrtVadeTable *m_table;
};

// A bold caption, red when asked: the rate and transaction date captions are red, the two result
// captions are not.
QLabel *label(const QString &text, bool red, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    if (red) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Qt::red);
        l->setPalette(pal);
    }
    return l;
}

} // namespace

// ---- the grid ----------------------------------------------------------------------------------

OrtVadeGrid::OrtVadeGrid(QWidget *parent) : QTableView(parent)
{
    setObjectName(u"cxGrid1"_s);
    // Parented to the grid, so it lives as long as the grid.
    setItemDelegate(new OrtVadeDelegate(this));
    setSortingEnabled(false);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing any key on a cell starts editing, as do a double click and a click on the selected
    // cell.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Row numbers are hidden, so the footer's x offset counts only the frame.
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Headers neither sort nor move, so rows keep the order they were added in.
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionsMovable(false);
}

// Commits an open cell editor. Returns true when no editor is open or its value was accepted and
// the editor closed; returns false, with focus back in the editor, when the delegate refused the
// value. Enter, HESAPLA and Kayıt Ekle all stop on false.
bool OrtVadeGrid::postEdit()
{
    if (state() != QAbstractItemView::EditingState)
        return true;
    // The warning of a refused value runs its own event loop: hold the editor weakly.
    QPointer<QWidget> editor = indexWidget(currentIndex());
    if (!editor)
        return true;
    commitData(editor);
    const auto *delegate = static_cast<const CellDelegate *>(itemDelegate());
    if (delegate->lastCommitRefused()) {
        if (editor)
            editor->setFocus();
        return false;
    }
    if (editor)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void OrtVadeGrid::keyPressEvent(QKeyEvent *event)
{
    // Enter commits the cell, then moves one column right; past the last column it wraps to column
    // 0 of the next row, staying on the last row: with 3 rows, Enter on row 2, column 6 goes to
    // row 2, column 0.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && model()) {
        event->accept();
        // A refused value keeps the cursor in place.
        if (!postEdit())
            return;
        const QModelIndex cur = currentIndex();
        if (cur.isValid()) {
            int row = cur.row();
            int col = cur.column() + 1;
            if (col >= model()->columnCount()) {
                col = 0;
                row = std::min(row + 1, model()->rowCount() - 1);
            }
            setCurrentIndex(model()->index(row, col));
        }
        event->accept();
        return;
    }
    // Rows come only from "Kayıt Ekle"; nothing deletes them.
    if (event->key() == Qt::Key_Insert || event->key() == Qt::Key_Delete) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// ---- the window --------------------------------------------------------------------------------

TFrm_Ortalama_Vade::TFrm_Ortalama_Vade(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(u"Frm_Ortalama_Vade"_s);
    setWindowTitle(u"Ortalama Vade"_s);
    setFixedSize(784, 564);

    auto *top = new QGridLayout;
    top->setHorizontalSpacing(8);
    top->setVerticalSpacing(6);

    m_rate = new QLineEdit(this);
    m_rate->setObjectName(u"cxCurrencyEdit1"_s);
    m_rate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Accepts an optional minus, digits and dots, then an optional comma with digits, e.g.
    // "1.250,75"; parseAmount decides later whether it is a number.
    m_rate->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"^-?[0-9.]*(,[0-9]*)?$"_s), m_rate));
    m_rate->setFixedWidth(120);
    // Leaving the field reformats the rate.
    connect(m_rate, &QLineEdit::editingFinished, this, &TFrm_Ortalama_Vade::tidyRate);

    m_date = new QLineEdit(this);
    m_date->setObjectName(u"cxDateEdit1"_s);
    m_date->setInputMask(kDateMask);
    m_date->setFixedWidth(120);

    m_avgDate = new QLineEdit(this);
    m_avgDate->setObjectName(u"cxDateEdit2"_s);
    // Result fields only: read-only and never take focus.
    m_avgDate->setReadOnly(true);
    m_avgDate->setFocusPolicy(Qt::NoFocus);
    m_avgDate->setFixedWidth(120);

    m_avgDays = new QLineEdit(this);
    m_avgDays->setObjectName(u"cxCurrencyEdit2"_s);
    m_avgDays->setReadOnly(true);
    m_avgDays->setFocusPolicy(Qt::NoFocus);
    m_avgDays->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_avgDays->setFixedWidth(120);

    top->addWidget(label(u"Aylık Faiz Oranı % :"_s, true, this), 0, 0, Qt::AlignRight);
    top->addWidget(m_rate, 0, 1);
    top->addWidget(label(u"İşlem Tarihi :"_s, true, this), 1, 0, Qt::AlignRight);
    top->addWidget(m_date, 1, 1);
    top->addWidget(label(u"Ort. Valör Tarihi :"_s, false, this), 0, 3, Qt::AlignRight);
    top->addWidget(m_avgDate, 0, 4);
    top->addWidget(label(u"Ort. Valör Gün :"_s, false, this), 1, 3, Qt::AlignRight);
    top->addWidget(m_avgDays, 1, 4);
    top->setColumnMinimumWidth(2, 40);
    top->setColumnStretch(5, 1);

    auto *hesapla = new QPushButton(u"&HESAPLA"_s, this);
    hesapla->setObjectName(u"cxButton1"_s);
    hesapla->setAutoDefault(false);
    hesapla->setMinimumSize(110, 52);
    QFont bold = hesapla->font();
    bold.setBold(true);
    hesapla->setFont(bold);
    // Spans both input rows at the right.
    top->addWidget(hesapla, 0, 6, 2, 1, Qt::AlignRight);
    connect(hesapla, &QPushButton::clicked, this, &TFrm_Ortalama_Vade::calculate);

    m_table = new OrtVadeTable(this);
    m_grid = new OrtVadeGrid(this);
    m_grid->setModel(m_table);
    // The footer reads the table's totals and the grid's header geometry.
    m_footer = new OrtVadeFooter(m_grid, m_table, this);

    auto *ekle = new QPushButton(u"Kayıt &Ekle"_s, this);
    ekle->setObjectName(u"cxButton2"_s);
    connect(ekle, &QPushButton::clicked, this, &TFrm_Ortalama_Vade::addRow);
    auto *sil = new QPushButton(u"Kayıt &Sil"_s, this);
    sil->setObjectName(u"cxButton3"_s);
    connect(sil, &QPushButton::clicked, this, &TFrm_Ortalama_Vade::deleteRow);
    m_export = new QPushButton(u"Excel'e Aktar >>"_s, this);
    m_export->setObjectName(u"cxButton4"_s);
    // Disabled until setExport supplies a callback.
    m_export->setEnabled(false);
    connect(m_export, &QPushButton::clicked, this, [this] {
        if (m_exportGrid)
            m_exportGrid(this);
    });
    auto *kapat = new QPushButton(u"KAPAT"_s, this);
    kapat->setObjectName(u"cxButton5"_s);
    // Closing rejects the dialog; nothing is saved.
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton *b : {ekle, sil, m_export, kapat}) {
        // No button is auto-default (HESAPLA included above), so Enter in a field or the grid
        // never presses a button.
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ekle);
    buttons->addWidget(sil);
    buttons->addWidget(m_export);
    buttons->addStretch(1);
    buttons->addWidget(kapat);

    // The grid and its footer share a box with no spacing, so the footer sits directly under the
    // grid.
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    main->setSpacing(6);
    main->addLayout(top);
    auto *gridBox = new QVBoxLayout;
    gridBox->setSpacing(0);
    gridBox->addWidget(m_grid, 1);
    gridBox->addWidget(m_footer);
    main->addLayout(gridBox, 1);
    main->addLayout(buttons);

    // Escape closes the window from anywhere, an open cell editor included.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Window context: fires whenever the focus is anywhere in this dialog.
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, this, &QDialog::reject);

    // The transaction date starts as today by the services clock; the rate starts empty.
    m_date->setText(formatDate(servicesOf(this).clock().today()));

    // Centred on the parent's top-level window frame; without a parent the default placement
    // stays.
    if (parent) {
        const QRect pr = parent->window()->frameGeometry();
        move(pr.center() - rect().center());
    }
}

// An empty function disables the export button again.
void TFrm_Ortalama_Vade::setExport(std::function<void(TFrm_Ortalama_Vade *)> exportGrid)
{
    m_exportGrid = std::move(exportGrid);
    m_export->setEnabled(bool(m_exportGrid));
}

// Three outcomes: blank text gives nullopt with *invalid false, text that does not parse gives
// nullopt with *invalid true, and anything else gives the date. invalid must not be null.
std::optional<QDate> TFrm_Ortalama_Vade::transactionDate(bool *invalid) const
{
    *invalid = false;
    // The same rule as the grid's date cells.
    const QString text = m_date->text().trimmed();
    if (isBlankDateText(text))
        return std::nullopt;
    const CellDate d = parseCellDate(text);
    if (!d.ok()) {
        *invalid = true;
        return std::nullopt;
    }
    return d.date;
}

// Empty text or a lone minus clears the field; text that parseAmount accepts is rewritten in
// amount format; anything else stays as typed, for calculate() to reject.
void TFrm_Ortalama_Vade::tidyRate()
{
    const QString text = m_rate->text().trimmed();
    if (text.isEmpty() || text == u"-"_s) {
        m_rate->clear();
        return;
    }
    if (const auto r = parseAmount(text))
        m_rate->setText(formatAmount(*r).trimmed());
}

// Row 0 holds the bold captions, and each data row sits one below its table row. Column widths are
// pixels / 7, at least 4: a 140 px column gets 20. Rows beyond kMaxRows − 1 are left out, so the
// header and data fit the sheet. Empty text cells are not written; the other columns pass their
// EditRole value, empty or not, to setValue.
bool TFrm_Ortalama_Vade::writeToXls(const QString &path, QString *error) const
{
    XlsWriter xls;
    const QHeaderView *header = m_grid->horizontalHeader();
    for (int c = 0; c < OrtVadeTable::ColumnCount; ++c) {
        xls.setText(0, c, m_table->headerData(c, Qt::Horizontal).toString(),
                    XlsWriter::Style::Bold);
        xls.setColumnWidth(c, std::max(4.0, header->sectionSize(c) / 7.0));
    }
    const int rows = std::min(m_table->rowCount(), XlsWriter::kMaxRows - 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < OrtVadeTable::ColumnCount; ++c) {
            const QVariant v = m_table->index(r, c).data(Qt::EditRole);
            const bool amount = c == OrtVadeTable::Tutar || c == OrtVadeTable::Valor ||
                                c == OrtVadeTable::ValorTutar;
            if (c == OrtVadeTable::BelgeNo || c == OrtVadeTable::Borclu) {
                if (!v.toString().isEmpty())
                    xls.setText(r + 1, c, v.toString());
            } else {
                xls.setValue(r + 1, c, v,
                             amount ? XlsWriter::Style::Amount : XlsWriter::Style::Plain);
            }
        }
    }
    return xls.save(path, error);
}

// Checks in this order, stopping at the first failure: transaction date, rate, at least one row,
// the open edit committed, a maturity on every row. Only then are the rows computed and every
// output written.
void TFrm_Ortalama_Vade::calculate()
{
    bool invalid = false;
    const std::optional<QDate> islem = transactionDate(&invalid);
    if (!islem) {
        if (invalid)
            servicesOf(this).messages().warn(this, invalidDateMessage(m_date->text()),
                                             cellWarningCaption());
        else
            servicesOf(this).messages().warn(this, u"İşlem Tarihi Seçiniz !"_s, u"Uyarı"_s,
                                             Messages::Warning);
        m_date->setFocus();
        return;
    }
    std::optional<double> rate;
    const QString rateText = m_rate->text().trimmed();
    if (!rateText.isEmpty()) {
        rate = parseAmount(rateText);
        // Text that parseAmount refuses is reported; an empty rate means no discount.
        if (!rate) {
            servicesOf(this).messages().warn(
                this,
                u"\"%1\" geçerli bir faiz oranı değil. Oranı 1,50 biçiminde "
                u"giriniz."_s.arg(rateText),
                u"Uyarı"_s);
            m_rate->setFocus();
            return;
        }
    }
    // No rows: returns without a message and leaves the outputs as they were.
    if (m_table->rowCount() == 0)
        return;

    if (!m_grid->postEdit())
        return;
    // A row without a maturity would weigh in as 30.12.1899.
    for (int r = 0; r < m_table->rowCount(); ++r) {
        if (m_table->rows()[r].vade.isValid())
            continue;
        servicesOf(this).messages().warn(
            this, u"%1. satırın vade tarihi boş. Vade tarihini giriniz."_s.arg(r + 1),
            cellWarningCaption());
        const QModelIndex vade = m_table->index(r, OrtVadeTable::Vade);
        m_grid->setFocus();
        m_grid->setCurrentIndex(vade);
        m_grid->edit(vade);
        return;
    }
    // Moves the current cell to the first row, keeping its column, or column 0 when there is no
    // current cell.
    m_grid->setCurrentIndex(
        m_table->index(0, m_grid->currentIndex().isValid() ? m_grid->currentIndex().column() : 0));

    QList<MaturityRow> rows;
    rows.reserve(m_table->rows().size());
    for (const OrtVadeTable::Row &r : m_table->rows()) {
        MaturityRow m;
        // vade is always set here after the check above; an empty amount stays empty and counts as
        // 0.
        if (r.vade.isValid())
            m.vade = r.vade.toDate();
        if (r.tutar.isValid())
            m.tutar = r.tutar.toDouble();
        rows.append(m);
    }
    const AverageMaturityResult res = computeAverageMaturity(*islem, rows, rate);
    // The average days keep their fraction; the date uses the whole days computed by
    // computeAverageMaturity.
    m_avgDays->setText(formatAmount(res.averageDays));
    m_avgDate->setText(formatDate(res.averageDate));
    // Results come back in row order, so index i is table row i.
    for (int i = 0; i < res.rows.size(); ++i)
        m_table->setResults(i, res.rows[i].gun, res.rows[i].valor, res.rows[i].valorTutar);
}

void TFrm_Ortalama_Vade::addRow()
{
    // An open edit is committed first; a refused value stops the add.
    if (!m_grid->postEdit())
        return;
    const int r = m_table->appendRow();
    const QModelIndex vade = m_table->index(r, OrtVadeTable::Vade);
    m_grid->setFocus();
    m_grid->setCurrentIndex(vade);
    m_grid->scrollTo(vade);
    // The new row opens with its Vade cell in edit.
    m_grid->edit(vade);
}

} // namespace ks

namespace ks {

void TFrm_Ortalama_Vade::deleteRow()
{
    Messages &boxes = servicesOf(this).messages();
    const QModelIndex cur = m_grid->currentIndex();
    // Nothing to delete when the table is empty or no cell is current.
    if (m_table->rowCount() == 0 || !cur.isValid()) {
        boxes.warn(this, u"Silinecek kayıt bulunamadı !"_s, u"Uyarı"_s);
        return;
    }
    if (boxes.ask(this, u"Seçili kaydı silmek istiyor musunuz?"_s, u"Dikkat"_s,
                  Messages::Warning) != Messages::Yes)
        return;
    // The view drops an open editor of the row going away.
    m_table->removeRow(cur.row());
    // The current cell stays at the same row index, or moves to the new last row, in the same
    // column: deleting row 2 of 3 leaves row 1 current.
    if (m_table->rowCount() > 0)
        m_grid->setCurrentIndex(
            m_table->index(std::min(cur.row(), m_table->rowCount() - 1), cur.column()));
    m_grid->setFocus();
}

} // namespace ks
