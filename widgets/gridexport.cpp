/*
 * Carries out the grid export in order. askXlsFile gets a name from the window's file service,
 * xlsFileName forces the .xls extension, and writeGridToXls builds the workbook under a busy
 * indicator. A write failure becomes an Error passed to showException. The writer reads captions
 * and widths from the view's horizontal header and the row order from the proxy, and it takes
 * values from the dataset itself rather than from the model's display text.
 */
#include "widgets/gridexport.h"

#include "data/dataset.h"
#include "platform/errorhandler.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/services.h"
#include "platform/xlswriter.h"
#include "widgets/datagrid.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace ks {

QString askXlsFile(QWidget *parent)
{
    FileChooser::Request r;
    r.filter = u"Microsoft Excel Belgesi (*.xls)"_s;
    r.defaultSuffix = u"xls"_s;
    r.confirmOverwrite = false;
    return servicesOf(parent).files().saveFile(parent, r);
}

QString xlsFileName(const QString &chosen)
{
    const QFileInfo fi(chosen);
    const QString name = fi.fileName();
    // A leading dot does not count as an extension: ".liste" becomes ".liste.xls", and "a.b.txt"
    // becomes "a.b.xls".
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot > 0 ? name.left(dot) : name;
    // The directory part is kept exactly as it was chosen, separators included.
    const QString dir = chosen.left(chosen.size() - name.size());
    return dir + base + u".xls"_s;
}

bool writeGridToXls(const DataGrid &grid, const QString &path, QString *error)
{
    const QTableView *view = grid.view();
    const QHeaderView *header = view->horizontalHeader();
    const GridModel *model = grid.model();
    const GridProxy *proxy = grid.proxy();
    const Dataset *ds = grid.dataset();

    struct Out
    {
        int column;
        int field;
        const GridColumn *def;
    };
    QList<Out> columns;
    for (int v = 0; v < header->count(); ++v) {
        // Visual index v is turned into a logical column, so the sheet follows the user's column
        // order.
        const int c = header->logicalIndex(v);
        if (view->isColumnHidden(c) || c >= model->gridColumns().size())
            continue;
        const GridColumn &def = model->gridColumn(c);
        if (def.field.isEmpty()) // the icon column carries no value
            continue;
        // fieldIndex may be negative when the dataset lacks the field; such a column keeps its
        // caption, but its cells below stay empty.
        columns.append(Out{c, ds->fieldIndex(def.field), &def});
    }

    XlsWriter xls;
    for (int i = 0; i < columns.size(); ++i) {
        xls.setText(0, i, columns[i].def->caption, XlsWriter::Style::Bold);
        // The width is the section width divided by 7, with a minimum of 4: a 140-pixel column
        // gives 20, and a 21-pixel column gives 4.
        xls.setColumnWidth(i, std::max(4.0, header->sectionSize(columns[i].column) / 7.0));
    }
    const int rows = proxy->rowCount();
    // Sheet row 0 holds the captions, so the data may fill at most kMaxRows - 1 rows. The check
    // runs before any data row is written.
    if (rows > XlsWriter::kMaxRows - 1) {
        if (error)
            *error = u"Excel 97-2003 sayfası başlıkla birlikte en çok %1 satır alır; liste %2 "
                     u"satır. Listeyi filtreleyerek daraltınız."_s.arg(
                         formatInteger(XlsWriter::kMaxRows), formatInteger(rows));
        return false;
    }
    for (int r = 0; r < rows; ++r) {
        // Rows come in the proxy's sorted and filtered order, but their values are read from the
        // dataset by source row.
        const int src = proxy->mapToSource(proxy->index(r, 0)).row();
        for (int i = 0; i < columns.size(); ++i) {
            const Out &o = columns[i];
            if (o.field < 0)
                continue;
            const QVariant v = ds->valueAt(src, o.field);
            switch (o.def->kind) {
            case ColumnKind::Amount:
                xls.setValue(r + 1, i, v, XlsWriter::Style::Amount);
                break;
            case ColumnKind::ValueList:
            case ColumnKind::Memo:
            case ColumnKind::CheckFlag:
            case ColumnKind::PaidIcon:
                // What the grid shows stands for the stored code.
                xls.setText(r + 1, i, columnText(*o.def, v));
                break;
            default:
                xls.setValue(r + 1, i, v);
            }
        }
    }
    return xls.save(path, error);
}

bool exportGridToXls(QWidget *parent, const DataGrid &grid)
{
    const QString chosen = askXlsFile(parent);
    if (chosen.isEmpty())
        return false;
    const QString path = xlsFileName(chosen);
    QString reason;
    bool written;
    {
        // The busy scope ends with this block, before any error message is shown.
        BusyScope busy(parent);
        written = writeGridToXls(grid, path, &reason);
    }
    if (written)
        return true;
    // Shown by the general error handler, as any failing command step.
    showException(std::make_exception_ptr(Error(u"\"%1\" dosyası yazılamadı.\n%2"_s.arg(
                      QDir::toNativeSeparators(path), reason))),
                  parent);
    return false;
}

} // namespace ks
