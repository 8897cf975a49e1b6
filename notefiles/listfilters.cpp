/*
 * Computes the day spans of the "Kayıt Filtrele" periods and connects the main window's list tabs,
 * grids and menu to filtering and navigation commands. weekStart and periodSpan are pure date
 * arithmetic that yield half-open spans. ListCommands applies those spans to the due grid through
 * DataGrid filters and re-reads datasets when a tab is shown. connectListCommands creates one
 * ListCommands shared by every connected lambda, builds the filter menu from duePeriodItems in
 * list order, and registers each menu item and list button as a named command on the window.
 */
#include "notefiles/listfilters.h"
#include "platform/services.h"

#include "data/DataModul.h"
#include "data/dataset.h"
#include "data/session.h"
#include "notefiles/AnaForm.h"
#include "platform/errorhandler.h"
#include "widgets/datagrid.h"
#include "widgets/gridexport.h"

#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace ks {

QDate weekStart(const QDate &today, int firstDayOfWeek)
{
    // Weekdays counted 0 = Sunday ... 6 = Saturday on both sides.
    const int s = (firstDayOfWeek + 1) % 7;
    // QDate gives 1 = Monday … 7 = Sunday, so % 7 turns Sunday into 0. s maps the 0 = Monday
    // setting the same way, so a Monday-first week gives s = 1.
    const int b = today.dayOfWeek() % 7;
    // For a Monday-first week, a Wednesday (b = 3) goes back 2 days. A Sunday (b = 0, which is
    // below s = 1) goes back 7 − 1 = 6 days to the Monday before.
    return s <= b ? today.addDays(-(b - s)) : today.addDays(-7 + (s - b));
}

// Months and years start on their first day, and until is the first day left out. For example,
// ThisMonth seen from 17.05.2024 spans 01.05.2024 to 01.06.2024.
DateSpan periodSpan(DuePeriod period, const QDate &today, int firstDayOfWeek)
{
    const QDate w = weekStart(today, firstDayOfWeek);
    const QDate month(today.year(), today.month(), 1);
    const QDate year(today.year(), 1, 1);
    switch (period) {
    case DuePeriod::Yesterday:
        return {today.addDays(-1), today};
    case DuePeriod::Today:
        return {today, today.addDays(1)};
    case DuePeriod::Tomorrow:
        return {today.addDays(1), today.addDays(2)};
    case DuePeriod::ThisWeek:
        return {w, w.addDays(7)};
    case DuePeriod::NextWeek:
        return {w.addDays(7), w.addDays(14)};
    case DuePeriod::ThisMonth:
        return {month, month.addMonths(1)};
    case DuePeriod::NextMonth:
        return {month.addMonths(1), month.addMonths(2)};
    case DuePeriod::ThisYear:
        return {year, year.addYears(1)};
    case DuePeriod::NextYear:
        return {year.addYears(1), year.addYears(2)};
    }
    return {today, today.addDays(1)};
}

int systemFirstDayOfWeek()
{
    const Qt::DayOfWeek d = QLocale::system().firstDayOfWeek();
    // Qt numbers the days Monday 1 … Sunday 7, so subtracting one gives the 0 = Monday scheme. Any
    // other value falls back to kMondayFirst.
    return d >= Qt::Monday && d <= Qt::Sunday ? int(d) - 1 : kMondayFirst;
}

const QList<DuePeriodItem> &duePeriodItems()
{
    // Kept in DuePeriod order, because connectListCommands places the menu separators by index in
    // this list.
    static const QList<DuePeriodItem> items = {
        {DuePeriod::Yesterday, u"VadeTarihiDn1"_s, u"Vade Tarihi : Dün"_s},
        {DuePeriod::Today, u"VadeTarihiBugn1"_s, u"Vade Tarihi : Bugün"_s},
        {DuePeriod::Tomorrow, u"VadeTarihiYarn1"_s, u"Vade Tarihi : Yarın"_s},
        {DuePeriod::ThisWeek, u"VadeTarihiBuhaftaiinde1"_s, u"Vade Tarihi : Bu hafta içinde"_s},
        {DuePeriod::NextWeek, u"VadeTarihiBirsonrakihafta1"_s,
         u"Vade Tarihi : Bir sonraki hafta"_s},
        {DuePeriod::ThisMonth, u"VadeTarihiBuayiinde1"_s, u"Vade Tarihi : Bu ay içinde"_s},
        {DuePeriod::NextMonth, u"VadeTarihiBirsonrakiay1"_s, u"Vade Tarihi : Bir sonraki ay"_s},
        {DuePeriod::ThisYear, u"VadeTarihiBuyliinde1"_s, u"Vade Tarihi : Bu yıl içinde"_s},
        {DuePeriod::NextYear, u"VadeTarihiBirsonrakiyl1"_s, u"Vade Tarihi : Bir sonraki yıl"_s},
    };
    return items;
}

} // namespace ks

namespace ks {

namespace {

const QString kDueView = u"cxGrid5DBBandedTableView3"_s;
const QString kAllView = u"cxGrid6DBBandedTableView4"_s;

class ListCommands
{
public:
    ListCommands(TFRMANAFORM &w, Session &ctx) : m_w(w), m_dm(ctx.data) {}

    // The due tab on show: re-read, then the unpaid notes due today.
    void dueTabShown()
    {
        Dataset *ds = m_dm->Tbl_Vadesi_Gelen;
        ds->close();
        // Closing and reopening the dataset re-reads it before the filter is set. The Today span
        // does not depend on the week's first day, so the default week start is used here.
        ds->open();
        DataGrid *g = m_w.dueGrid();
        g->clearFilter();
        const DateSpan today = periodSpan(DuePeriod::Today, servicesOf(&m_w).clock().today());
        g->addDateRange(kDueView + u"VADE_TARIHI"_s, today.from, today.until);
        g->addEquals(kDueView + u"ODENDI"_s, 0);
    }

    void allTabShown()
    {
        Dataset *ds = m_dm->Tbl_Tum_Senetler;
        ds->close();
        ds->open();
    }

    void showDueTab()
    {
        QWidget *page = m_w.lowerPages()->findChild<QWidget *>(u"cxTabSheet5"_s);
        // Switches only when the sheet exists and is not already current. A switch fires
        // currentChanged, and dueTabShown then sets its own today filter, which is why
        // periodFilter clears the filter again afterwards.
        if (page && m_w.lowerPages()->currentWidget() != page)
            m_w.lowerPages()->setCurrentWidget(page);
    }

    void periodFilter(DuePeriod period)
    {
        showDueTab();
        DataGrid *g = m_w.dueGrid();
        g->clearFilter();
        const DateSpan span =
            periodSpan(period, servicesOf(&m_w).clock().today(), systemFirstDayOfWeek());
        g->addDateRange(kDueView + u"VADE_TARIHI"_s, span.from, span.until);
    }

    // Unlike periodFilter, this does not clear the filter, so a date range already set stays in
    // place.
    void paymentFilter(int paid)
    {
        showDueTab();
        m_w.dueGrid()->addEquals(kDueView + u"ODENDI"_s, paid);
    }

    void noFilter()
    {
        showDueTab();
        m_w.dueGrid()->clearFilter();
    }

    static void search(DataGrid *g, const QString &debtorColumn)
    {
        g->clearFilter();
        g->focusFilterCell(debtorColumn);
    }

    // Makes the note file of a clicked row the current one.
    void jump(DataGrid *g, const QModelIndex &index, const QString &keyField)
    {
        Dataset *ds = g->dataset();
        if (!index.isValid() || !ds->isActive() || ds->recordCount() == 0)
            return;
        // The clicked index belongs to the proxy, which may sort or filter the rows; mapping it
        // back gives the dataset's row.
        const int row = g->proxy()->mapToSource(index).row();
        const QVariant key = ds->valueAt(row, ds->fieldIndex(keyField));
        if (!key.isValid() || key.isNull())
            return;
        Dataset *files = m_dm->Tbl_Senet_Borclu;
        // A true result means the note file was found and made current, so nothing more is needed.
        if (files->locate(u"ID"_s, key))
            return;
        // The note file list's own filter may hide it: the clicked note file wins.
        DataGrid *list = m_w.noteFileList();
        if (list && list->hasFilter()) {
            list->clearFilter();
            files->locate(u"ID"_s, key);
        }
    }

private:
    TFRMANAFORM &m_w;
    TFrm_DataModule *m_dm;
};

} // namespace

void connectListCommands(TFRMANAFORM &w, Session &ctx)
{
    // Every lambda below holds a copy of this pointer, so the ListCommands lives as long as any
    // connection or registered command that uses it.
    auto cmds = std::make_shared<ListCommands>(w, ctx);
    QTabWidget *pages = w.lowerPages();
    // Tabs are told apart by object name, not by index. The connections use &w as context, so they
    // end when the window is destroyed.
    QObject::connect(pages, &QTabWidget::currentChanged, &w, [&w, pages, cmds](int index) {
        const QString name = pages->widget(index) ? pages->widget(index)->objectName() : QString();
        if (name == u"cxTabSheet5"_s)
            runGuarded(&w, [&] { cmds->dueTabShown(); });
        else if (name == u"cxTabSheet6"_s)
            runGuarded(&w, [&] { cmds->allTabShown(); });
    });

    DataGrid *due = w.dueGrid();
    DataGrid *all = w.allNotesGrid();
    // The due grid's rows hold the note file key in ID, while the all-notes grid's rows hold it in
    // SENET_BORCLU_ID.
    QObject::connect(due->view(), &QTableView::clicked, &w, [&w, due, cmds](const QModelIndex &i) {
        runGuarded(&w, [&] { cmds->jump(due, i, u"ID"_s); });
    });
    QObject::connect(all->view(), &QTableView::clicked, &w, [&w, all, cmds](const QModelIndex &i) {
        runGuarded(&w, [&] { cmds->jump(all, i, u"SENET_BORCLU_ID"_s); });
    });

    if (auto *menu = w.findChild<QMenu *>(u"PopupMenu3"_s)) {
        // The menu is rebuilt from scratch. Each action only calls runCommand by name, so its work
        // is whatever setListCommand registered under that name.
        menu->clear();
        auto item = [&](const QString &name, const QString &caption, std::function<void()> run) {
            QAction *a = menu->addAction(caption);
            a->setObjectName(name);
            w.setListCommand(name, std::move(run));
            QObject::connect(a, &QAction::triggered, &w, [&w, name] { w.runCommand(name); });
        };
        const QList<DuePeriodItem> &periods = duePeriodItems();
        for (int i = 0; i < periods.size(); ++i) {
            // Separators before ThisWeek, ThisMonth and ThisYear group the menu into days, weeks,
            // months and years.
            if (i == 3 || i == 5 || i == 7)
                menu->addSeparator();
            const DuePeriod p = periods[i].period;
            item(periods[i].objectName, periods[i].caption, [cmds, p] { cmds->periodFilter(p); });
        }
        menu->addSeparator();
        item(u"denenler1"_s, u"Ödenenler"_s, [cmds] { cmds->paymentFilter(1); });
        item(u"denmeyenler1"_s, u"Ödenmeyenler"_s, [cmds] { cmds->paymentFilter(0); });
        menu->addSeparator();
        item(u"FiltreYok1"_s, u"Filtre Yok"_s, [cmds] { cmds->noFilter(); });
        if (auto *b = w.findChild<QToolButton *>(u"cxButton21"_s))
            b->setEnabled(true);
    }

    struct ListButtons
    {
        QString search, excel, debtorColumn;
        DataGrid *grid;
    };
    // Each entry pairs a list's search and export button names with its debtor column; a null grid
    // is skipped in the loop below.
    const ListButtons lists[] = {
        {u"cxButton14"_s, u"cxButton15"_s, u"cxGrid2DBBandedTableView1BORCLU"_s, w.noteFileList()},
        {u"cxButton16"_s, u"cxButton17"_s, kDueView + u"BORCLU"_s, due},
        {u"cxButton18"_s, u"cxButton19"_s, kAllView + u"BORCLU"_s, all},
        {u"cxButton20"_s, u"cxButton22"_s, u"cxGrid3DBTableView1BORCLU"_s, w.debtorGrid()},
    };
    for (const ListButtons &l : lists) {
        DataGrid *g = l.grid;
        if (!g)
            continue;
        const QString column = l.debtorColumn;
        w.setListCommand(l.search, [g, column] { ListCommands::search(g, column); });
        // The export handler captures the window by reference, so it relies on the window living
        // as long as its own commands.
        w.setListCommand(l.excel, [&w, g] { exportGridToXls(&w, *g); });
    }
}

} // namespace ks
