/*
 * Imports debtor cards from the first sheet of an .xls file and provides the window that collects
 * the column numbers and row range. settings() turns the window's spin boxes into
 * DebtorImportSettings. runImport checks them with checkImportSettings, asks for a file and hands
 * both to importDebtors. importDebtors reads and length-checks every row before it appends
 * anything, then posts one card per named row and commits Transaction1 retaining. If any step
 * throws, it removes the cards it added. The fields() table ties each ImportField to its table
 * column, message name and label.
 */
#include "admin/cariexcel.h"

#include "data/DataModul.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/transaction.h"
#include "platform/errorhandler.h"
#include "platform/errors.h"
#include "platform/services.h"
#include "platform/xlsreader.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <vector>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// Column numbers count from 1, so 256 is column IV; this bounds the column boxes and
// checkImportSettings. kMaxRow bounds only the two row boxes, since importDebtors stops at the
// sheet's own row count.
constexpr int kMaxColumn = 256; // an .xls sheet has columns A to IV
constexpr int kMaxRow = 65536;

struct FieldInfo
{
    const char *column;
    QString name;  // in messages
    QString label; // beside its box
};

// Built once, on first use, and indexed by ImportField, so its order must follow the enum's;
// importFieldColumn, the messages and the window's labels all read it.
const std::array<FieldInfo, ImportFieldCount> &fields()
{
    static const std::array<FieldInfo, ImportFieldCount> f{{
        {"BORCLU", u"Borçlu Adı"_s, u"Borçlu Adı Kolon No :"_s},
        {"TC_NO", u"T.C. Kimlik No"_s, u"T.C. Kimlik No Kolon No :"_s},
        {"ADRES_1", u"Adres"_s, u"Adres Kolon No :"_s},
        {"ADRES_2", u"Adres Devamı"_s, u"Adres Devamı Kolon No :"_s},
        {"VERGI_DAIRESI", u"Vergi Dairesi"_s, u"Vergi Dairesi Kolon No :"_s},
        {"VERGI_NO", u"Vergi No"_s, u"Vergi No Adı Kolon No :"_s},
        {"TELEFON_1", u"Telefon No 1"_s, u"Telefon No 1 Kolon No :"_s},
        {"TELEFON_2", u"Telefon No 2"_s, u"Telefon No 2 Kolon No :"_s},
    }};
    return f;
}

// Characters a text column takes (the connection speaks UTF-8: up to 4 bytes a character).
int columnChars(const Dataset &ds, const QString &field)
{
    const int i = ds.fieldIndex(field);
    if (i < 0)
        return 0;
    const fb::Column &c = ds.columns()[size_t(i)];
    // Only text columns with a known length get a limit. Another kind, or a field missing from the
    // dataset, gives 0, which importDebtors treats as no limit. Example: a text column of length
    // 200 allows 50 characters.
    return c.kind == fb::Column::Kind::Text && c.length > 0 ? int(c.length / 4) : 0;
}

} // namespace

QString importFieldColumn(int field)
{
    return QString::fromLatin1(fields()[size_t(field)].column);
}

QString checkImportSettings(const DebtorImportSettings &s)
{
    // Checked first because the name column alone decides which rows become cards.
    if (s.columns[ImportName] == -1)
        return u"Borçlu Adı kolon numarasını giriniz: aktarılacak satırlar bu kolonda adı olan "
               u"satırlardır."_s;
    for (int f = 0; f < ImportFieldCount; ++f) {
        const int c = s.columns[size_t(f)];
        if (c == -1)
            continue;
        // Example: name in column 2 and T.C. No in column 0 fails here with the T.C. Kimlik No
        // message; the -1 fields were skipped above.
        if (c < 1 || c > kMaxColumn)
            return u"%1 için kolon numarası 1 ile %2 arasında olmalıdır. Aktarılmayacak "
                   u"kolonları -1 olarak giriniz."_s.arg(fields()[size_t(f)].name)
                       .arg(kMaxColumn);
    }
    // Only firstRow is checked; a lastRow below firstRow passes and gives an empty row range in
    // importDebtors.
    if (s.firstRow < 1)
        return u"Aktarım Yapılacak Kayıt Sayısını Seçiniz !"_s;
    return {};
}

int importDebtors(TFrm_DataModule &dm, const QString &path, const DebtorImportSettings &s)
{
    // Direct callers get the same rules as the window, as a thrown Error.
    if (const QString problem = checkImportSettings(s); !problem.isEmpty())
        throw Error(problem);
    Dataset *cards = dm.Tbl_Cari_Kart;
    // Opened before columnChars reads the field layout and before the first append.
    cards->open();

    // Everything is read and checked first, so a bad file leaves nothing behind.
    using Values = std::array<QString, ImportFieldCount>;
    std::vector<Values> rows;
    {
        // The workbook exists only inside this block, so it is destroyed before the first card is
        // appended.
        XlsWorkbook book(path);
        // Cells past the sheet's used range read as empty, as they show in the spreadsheet.
        book.selectSheet(0);
        // Example: firstRow 2, lastRow 500 and a sheet of 120 rows read rows 2 to 120; a lastRow
        // below firstRow reads none.
        const int last = std::min(s.lastRow, book.rowCount());
        for (int r = s.firstRow; r <= last; ++r) {
            // A name of blanks names nobody: the row is skipped like an empty one.
            const QString name = book.cellText(r, s.columns[ImportName]).trimmed();
            if (name.isEmpty())
                continue;
            Values v;
            for (int f = 0; f < ImportFieldCount; ++f) {
                const int c = s.columns[size_t(f)];
                if (c == -1)
                    continue;
                v[size_t(f)] = book.cellText(r, c).trimmed();
                const int max = columnChars(*cards, importFieldColumn(f));
                // Lengths are compared after trimming. One value that is too long stops the whole
                // import before any card is written, and the message names its sheet row.
                if (max > 0 && v[size_t(f)].size() > max)
                    throw Error(u"%1. satırdaki %2 değeri çok uzun: en fazla %3 karakter "
                                u"olabilir."_s.arg(r)
                                    .arg(fields()[size_t(f)].name)
                                    .arg(max));
            }
            rows.push_back(std::move(v));
        }
    }

    // The IDs of the cards this import appended, in order, so the catch block removes exactly
    // these and no others.
    std::vector<qint64> added;
    try {
        for (const Values &v : rows) {
            cards->append();
            // Taken right after append, before any field is set, so a failing setValue or post
            // still leaves this card's ID recorded.
            added.push_back(cards->value(u"ID"_s).toLongLong());
            for (int f = 0; f < ImportFieldCount; ++f)
                if (s.columns[size_t(f)] != -1)
                    cards->setValue(importFieldColumn(f), v[size_t(f)]);
            cards->post();
        }
        cards->post();
        // Reached only when every row was appended and posted without a throw.
        dm.Transaction1->commitRetaining();
    } catch (...) {
        // Take this import's cards back; the register's own pending work stays as it was.
        try {
            // A card still in insert state was never posted, so it is cancelled rather than
            // located.
            if (cards->state() == Dataset::State::Insert)
                cards->cancel();
            // Removed newest first; an ID that locate does not find is skipped.
            for (auto it = added.rbegin(); it != added.rend(); ++it)
                if (cards->locate(u"ID"_s, *it))
                    cards->remove();
        } catch (...) {
            // The first failure is the one to report; nothing was committed either way.
        }
        // Rethrows the original failure, not any error raised by the cleanup.
        throw;
    }
    // Counts only rows with a name; blank-named rows are not included.
    return int(rows.size());
}

// The flags give a title bar without a close button, so the window closes through its buttons or
// Esc.
TFrm_Excel::TFrm_Excel(Session &ctx, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctx(ctx)
{
    attachServices(this, ctx.services);
    setObjectName(u"Frm_Excel"_s);
    setWindowTitle(u"Excel'den Veri Al"_s);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    auto *intro =
        new QLabel(u"Aktarım yapılacak alanların Excel'deki  kolon numaralarını giriniz :"_s, this);
    intro->setObjectName(u"Label_Baslik"_s);
    QFont bold = intro->font();
    bold.setBold(true);
    intro->setFont(bold);
    outer->addWidget(intro);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(2, 1);
    // Each box starts at its minimum: column boxes at -1, which leaves the field out, and row
    // boxes at 1.
    const auto addBox = [&](int row, const QString &label, const QString &name, int min, int max) {
        auto *l = new QLabel(label, this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *box = new QSpinBox(this);
        box->setObjectName(name);
        box->setRange(min, max);
        box->setValue(min);
        box->setMinimumWidth(80);
        box->setAlignment(Qt::AlignRight);
        l->setBuddy(box);
        grid->addWidget(l, row, 0);
        grid->addWidget(box, row, 1);
        return box;
    };
    int row = 0;
    for (int f = 0; f < ImportFieldCount; ++f)
        m_columns[size_t(f)] =
            addBox(row++, fields()[size_t(f)].label, importFieldColumn(f), -1, kMaxColumn);
    m_firstRow = addBox(row++, u"Aktarım Yapılacak\nBaşlanğıç Satır No :"_s, u"BASLANGIC_SATIR"_s,
                        1, kMaxRow);
    m_lastRow =
        addBox(row++, u"Aktarım Yapılacak\nBitiş Satır No :"_s, u"BITIS_SATIR"_s, 1, kMaxRow);
    outer->addLayout(grid);
    outer->addSpacing(6);

    auto *note =
        new QLabel(u"Not : Aktarım yapılmayacak kolonları -1 olarak değiştiriniz."_s, this);
    note->setObjectName(u"Label_Not"_s);
    outer->addWidget(note);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *run = new QPushButton(u"Excel'den Aktar"_s, this);
    run->setObjectName(u"cxButton1"_s);
    auto *close = new QPushButton(u"Kapat"_s, this);
    close->setObjectName(u"cxButton2"_s);
    for (QPushButton *b : {run, close}) {
        b->setAutoDefault(false);
        b->setMinimumSize(110, 28);
        buttons->addWidget(b);
    }
    outer->addSpacing(6);
    outer->addLayout(buttons);
    setFixedSize(sizeHint());

    connect(run, &QPushButton::clicked, this, [this] { runImport(); });
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
}

DebtorImportSettings TFrm_Excel::settings() const
{
    DebtorImportSettings s;
    for (int f = 0; f < ImportFieldCount; ++f)
        s.columns[size_t(f)] = m_columns[size_t(f)]->value();
    s.firstRow = m_firstRow->value();
    s.lastRow = m_lastRow->value();
    return s;
}

void TFrm_Excel::runImport()
{
    const DebtorImportSettings s = settings();
    if (s.firstRow <= 0) {
        servicesOf(this).messages().warn(this, u"Aktarım Yapılacak Kayıt Sayısını Seçiniz !"_s,
                                         QString());
        return;
    }
    if (const QString problem = checkImportSettings(s); !problem.isEmpty()) {
        servicesOf(this).messages().warn(this, problem, u"Uyarı"_s);
        // Focus moves only for a missing name column; other problems leave it where it is.
        if (s.columns[ImportName] == -1)
            m_columns[ImportName]->setFocus();
        return;
    }
    FileChooser::Request request;
    request.filter = u"*.xls (*.xls)"_s;
    request.defaultSuffix = u"xls"_s;
    const QString path = servicesOf(this).files().openFile(this, request);
    // An empty path means the file dialog was cancelled; nothing is imported and the window stays
    // open.
    if (path.isEmpty())
        return;
    std::exception_ptr failure;
    {
        BusyScope busy(this);
        try {
            importDebtors(*m_ctx.data, path, s);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // The cursor is back before the error is shown; the window stays open for another try.
    if (failure) {
        showException(failure, this);
        return;
    }
    servicesOf(this).messages().inform(this, u"Aktarım İşlemi Tamamlandı."_s, u"Bilgi"_s);
    // Re-reads the register's table so the new cards show; the window closes with accept even if
    // this refresh fails.
    runGuarded(this, [&] { m_ctx.data->Tbl_Cari_Kart->refresh(); });
    accept();
}

} // namespace ks
