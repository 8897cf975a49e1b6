/*
 * Builds the due-notes list grid over the session's due-list dataset and shows it in a modal
 * window whose export action writes that grid. A fresh grid is made at each opening: eight
 * read-only columns, a case-sensitive filter row, a count footer under the tracking number and a
 * sum footer under the amount, rewritten in whole units. After the window closes, the notes
 * dataset is refreshed if it is open.
 */
#include "app/duecommands.h"

#include "app/appcontext.h"
#include "data/DataModul.h"
#include "data/dataset.h"
#include "data/session.h"
#include "due/Vadesi_Gelen.h"
#include "notefiles/AnaForm.h"
#include "platform/formats.h"
#include "widgets/datagrid.h"
#include "widgets/gridexport.h"

#include <QHeaderView>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace ks {

namespace {

// Columns are keyed by their names; the summaries and the footer text below refer to the same
// names.
DataGrid *makeDueGrid(Session &ctx)
{
    auto *grid =
        new DataGrid(u"cxGrid1"_s, u"cxGrid1DBTableView1"_s, ctx.data->Tbl_Senet_Vade_Liste);
    grid->setColumns({
        {.name = u"cxGrid1DBTableView1TAKIP_NO"_s,
         .caption = u"Senet Takip No"_s,
         .field = u"TAKIP_NO"_s},
        {.name = u"cxGrid1DBTableView1OZEL_KOD"_s,
         .caption = u"Özel Kod"_s,
         .field = u"OZEL_KOD"_s},
        {.name = u"cxGrid1DBTableView1VADE_TARIHI"_s,
         .caption = u"Vade Tarihi"_s,
         .field = u"VADE_TARIHI"_s,
         .kind = ColumnKind::Date},
        {.name = u"cxGrid1DBTableView1BORCLU"_s,
         .caption = u"Borçlu "_s,
         .field = u"BORCLU"_s,
         .width = 120},
        {.name = u"cxGrid1DBTableView1TELEFON_1"_s,
         .caption = u"Telefon"_s,
         .field = u"TELEFON_1"_s},
        {.name = u"cxGrid1DBTableView1NOTLAR1"_s,
         .caption = u"Notlar"_s,
         .field = u"NOTLAR1"_s,
         .width = 120},
        {.name = u"cxGrid1DBTableView1PARA_BIRIMI"_s,
         .caption = u"Para Birimi"_s,
         .field = u"PARA_BIRIMI"_s,
         .width = 60},
        {.name = u"cxGrid1DBTableView1TUTAR"_s,
         .caption = u"Senet Tutarı"_s,
         .field = u"TUTAR"_s,
         .kind = ColumnKind::Amount},
    });
    grid->setEditable(false);
    // Letter case counts when this list is filtered.
    grid->proxy()->setCaseSensitive(true);
    grid->setFiltersDataset(true);
    grid->setFilterRowPrompt(u"Arama ve filtreleme yapmak için burayı tıklayınız."_s);
    grid->setFooterVisible(true);
    grid->addSummary(u"cxGrid1DBTableView1TAKIP_NO"_s, DataGrid::Summary::Count, u"Kayıt: "_s);
    grid->addSummary(u"cxGrid1DBTableView1TUTAR"_s, DataGrid::Summary::Sum);
    // The sum of this list is shown without decimals.
    QObject::connect(grid, &DataGrid::summaryRecalculated, grid, [grid] {
        const qint64 cents = grid->sumCents(u"cxGrid1DBTableView1TUTAR"_s);
        // Rounds half away from zero, since integer division truncates: 12 350 cents gives 12 400
        // / 100 = 124, and -12 350 gives -12 400 / 100 = -124.
        const qint64 units = (cents >= 0 ? cents + 50 : cents - 50) / 100;
        grid->setFooterText(u"cxGrid1DBTableView1TUTAR"_s, formatInteger(units));
    });
    // Runs after the connect above, so the first summaryRecalculated already reaches the
    // whole-unit formatter.
    grid->recalculate();

    QTableView *view = grid->view();
    // Rows stay in the list's own order (by debtor), as the print has them.
    view->setSortingEnabled(false);
    // Column -1 means no sort column, so rows pass through in the dataset's own order.
    grid->proxy()->sort(-1);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    view->setWordWrap(true);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->setAlternatingRowColors(true);
    QPalette pal = view->palette();
    // Alternate rows take the palette's tooltip background colour.
    pal.setColor(QPalette::AlternateBase, pal.color(QPalette::ToolTipBase));
    view->setPalette(pal);
    return grid;
}

} // namespace

void openDueNotesWindow(AppContext &ctx, QWidget *parent)
{
    TFrm_Vadesi_Gelen window(ctx.rapor, parent);
    DataGrid *grid = makeDueGrid(ctx.session);
    window.setGrid(grid);
    // The lambda holds the stack-allocated window by reference, so it must not be called after
    // this function returns.
    window.setExcelExport([&window, grid] { exportGridToXls(&window, *grid); });
    window.exec();
    // Remarks saved there are committed on their own transaction: the notes grid shows them,
    // and a later edit of such a note does not write its old remark back.
    Dataset *notes = ctx.session.data->Tbl_Senet_Tutar;
    // A closed notes dataset is left closed.
    if (notes->isActive())
        notes->fullRefresh();
}

void connectDueCommands(TFRMANAFORM &w, AppContext &ctx)
{
    // Captures the main window and the context by reference: both must outlive the handler.
    w.setCommandHandler(CommandId::DueNotesWindow, [&w, &ctx] { openDueNotesWindow(ctx, &w); });
}

} // namespace ks
