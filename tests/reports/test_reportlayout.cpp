/*
 * Runs the report engine end to end. A template is loaded from a fixture file or inline XML,
 * in-memory data sources are bound to the dataset names it uses, and prepare() lays out pages
 * whose items are checked by name, text and position. The tests cover paging with page headers and
 * footers, master-detail data with groups, memos that stretch, forced new pages, expression values
 * and formats, and the errors prepare throws. bind and load work in either order, and a binding
 * survives loading another template. pageTexts and itemsNamed read the items of one prepared page.
 */
#include "platform/errors.h"
#include "reports/amountwords.h"
#include "reports/memorydatasource.h"
#include "reports/report.h"
#include "reports/reportformat.h"
#include "reporttestutil.h"

#include <QTest>

using namespace Qt::StringLiterals;
using reporttest::fixture;
using reporttest::itemsNamed;
using reporttest::pageTexts;

class TestReportLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listOverSeveralPages();
    void masterDetailWithGroups();
    void stretchingMemoPushesBandsDown();
    void startNewPage();
    void valuesAndFormats();
    void singleRecordForm();
    void templateErrors_data();
    void templateErrors();
    void secondRunShowsOnlyItsOwnTemplate();
};

// Pixels per millimetre at 96 dpi. Page sizes and margins are in millimetres, so the 10 mm margin
// is 10 * kMm, about 37.8 px; band offsets in the checks are plain pixels.
static constexpr double kMm = 96.0 / 25.4;

void TestReportLayout::listOverSeveralPages()
{
    ks::MemoryDataSource items({u"NAME"_s, u"AMOUNT"_s});
    // 120 rows, 20 px each, must spill over at least three A4 pages.
    const int rows = 120;
    for (int i = 1; i <= rows; ++i)
        items.addRow({u"Kalem %1"_s.arg(i), i * 1000.5});
    ks::Report report;
    report.load(fixture(u"list.fr3"_s));
    report.bind(u"fr_items"_s, &items); // names are matched without regard to case
    // A fixed clock makes the title read 05.03.2024 instead of today's date.
    report.setCurrentDateTime(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
    const ks::PreparedReport &r = report.prepare();

    const int pages = int(r.pages.size());
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
    const double pageHeight = 297 * kMm;
    const double top = 10 * kMm;
    QCOMPARE(r.pages[0].sizeMm, QSizeF(210, 297));

    // First page: objects without a band, the title before the page header, the header.
    const QStringList first = pageTexts(r, 0);
    // The first five texts in order are the title with the date, "KOPYA", the page number carrying
    // the page total, the header text and the first line number.
    QCOMPARE(first.mid(0, 5), (QStringList{u"LİSTE 05.03.2024"_s, u"KOPYA"_s,
                                           u"Sayfa 1 / %1"_s.arg(pages), u"Ad"_s, u"1"_s}));
    // The title starts on the top margin; the page number is 30 px below it and the header text 50
    // px below it.
    QCOMPARE(itemsNamed(r, 0, u"TitleMemo"_s).at(0)->rect.top(), top);
    QCOMPARE(itemsNamed(r, 0, u"PageNo"_s).at(0)->rect.top(), top + 30);
    QCOMPARE(itemsNamed(r, 0, u"HeaderText"_s).at(0)->rect.top(), top + 50);

    double pageSum = 0;
    int expectedLine = 1;
    for (int p = 0; p < pages; ++p) {
        // Page number, total and the header on every page.
        QCOMPARE(itemsNamed(r, p, u"PageNo"_s).at(0)->text,
                 u"Sayfa %1 / %2"_s.arg(p + 1).arg(pages));
        QCOMPARE(itemsNamed(r, p, u"Watermark"_s).size(), 1);
        QCOMPARE(itemsNamed(r, p, u"HeaderText"_s).size(), 1);
        // Rows follow each other 20 px apart, numbered on across pages.
        const auto lines = itemsNamed(r, p, u"ItemLine"_s);
        const auto amounts = itemsNamed(r, p, u"ItemAmount"_s);
        QVERIFY(!lines.isEmpty());
        // The first row starts 22 px below the top of the header text, and each later row 20 px
        // further down.
        const double headerBottom = itemsNamed(r, p, u"HeaderText"_s).at(0)->rect.top() + 22;
        QCOMPARE(lines.at(0)->rect.top(), headerBottom);
        pageSum = 0;
        for (int i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines.at(i)->text, QString::number(expectedLine));
            QCOMPARE(lines.at(i)->rect.top(), headerBottom + 20 * i);
            QCOMPARE(itemsNamed(r, p, u"ItemName"_s).at(i)->text, u"Kalem %1"_s.arg(expectedLine));
            pageSum += expectedLine * 1000.5;
            ++expectedLine;
        }
        // The last row on each page ends at or above the page footer, which is 20 px high and sits
        // on the bottom margin; 0.01 absorbs rounding.
        QVERIFY(lines.last()->rect.bottom() <= pageHeight - top - 20 + 0.01);
        // The first amount on a page belongs to that page's first line number, expectedLine -
        // lines.size(); on page one this is row 1, whose amount is 1000.5.
        QCOMPARE(amounts.at(0)->text,
                 ks::fmt::fixedText((expectedLine - lines.size()) * 1000.5, 2, true));
        // The page footer sits at the bottom and totals this page's rows.
        const auto footer = itemsNamed(r, p, u"PageTotal"_s);
        QCOMPARE(footer.size(), 1);
        QCOMPARE(footer.at(0)->rect.top(), pageHeight - top - 20);
        QCOMPARE(footer.at(0)->text, u"Sayfa toplamı: %1"_s.arg(ks::fmt::generalText(pageSum)));
        for (const auto &item : r.pages[p].items)
            QVERIFY(item.rect.bottom() <= pageHeight && item.rect.top() >= 0);
    }
    QCOMPARE(expectedLine, rows + 1);
    QCOMPARE(itemsNamed(r, 0, u"TitleMemo"_s).size(), 1);
    // The title band prints on the first page only.
    QCOMPARE(itemsNamed(r, 1, u"TitleMemo"_s).size(), 0);

    // Footer then summary after the last row, on the last page.
    const QStringList last = pageTexts(r, pages - 1);
    // The sum of i * 1000.5 for i = 1 to 120 is 1000.5 * 7260 = 7263630.
    const double total = 1000.5 * rows * (rows + 1) / 2;
    const qsizetype footerAt =
        last.indexOf(u"Toplam: %1 (120 kayıt)"_s.arg(ks::fmt::fixedText(total, 2, true)));
    QVERIFY2(footerAt > 0, qPrintable(last.join(u'|')));
    // Just before the total comes the last row's amount, 120 * 1000.5 = 120060; just after it
    // comes the summary naming the last record.
    QCOMPARE(last.at(footerAt - 1), ks::fmt::fixedText(rows * 1000.5, 2, true));
    QCOMPARE(last.at(footerAt + 1), u"Son: Kalem 120 / 120"_s);
    // The summary text sits 22 px below the footer sum.
    QCOMPARE(itemsNamed(r, pages - 1, u"SummaryText"_s).at(0)->rect.top(),
             itemsNamed(r, pages - 1, u"FooterSum"_s).at(0)->rect.top() + 22);
}

void TestReportLayout::masterDetailWithGroups()
{
    ks::MemoryDataSource master({u"ID"_s, u"CITY"_s, u"NAME"_s});
    master.addRow({1, u"Ankara"_s, u"Ali"_s});
    master.addRow({2, u"Ankara"_s, u"Veli"_s});
    master.addRow({3, u"Bursa"_s, u"Can"_s});
    ks::MemoryDataSource detail({u"MASTER_ID"_s, u"AMOUNT"_s});
    detail.addRow({1, 10.0});
    detail.addRow({3, 5.0});
    detail.addRow({1, 20.0});
    // Detail rows are filtered by MASTER_ID equal to the current master's ID. Ali gets 10 and 20
    // (sum 30), Veli gets none and Can gets 5, for a grand total of 35.
    detail.setMaster(&master, u"ID"_s, u"MASTER_ID"_s);

    ks::Report report;
    report.load(fixture(u"masterdetail.fr3"_s));
    report.bind(u"Fr_Master"_s, &master);
    report.bind(u"Fr_Detail"_s, &detail);
    const ks::PreparedReport &r = report.prepare();
    QCOMPARE(r.pages.size(), size_t(1));
    // Master numbering restarts in each city group, and detail numbering restarts for each master.
    // Veli has no details, so no "Senetler" heading or subtotal is printed for him.
    const QStringList expected = {u"Şehir: Ankara"_s, u"M 1: Ali"_s,        u"Senetler"_s,
                                  u"D 1: 10,00"_s,    u"D 2: 20,00"_s,      u"Ara toplam 30"_s,
                                  u"M 2: Veli"_s,     u"Ankara sayısı 2"_s, u"Şehir: Bursa"_s,
                                  u"M 1: Can"_s,      u"Senetler"_s,        u"D 1: 5,00"_s,
                                  u"Ara toplam 5"_s,  u"Bursa sayısı 1"_s,  u"Genel toplam 35"_s};
    QCOMPARE(pageTexts(r, 0), expected);
    // The child band follows each group footer.
    const auto lines = itemsNamed(r, 0, u"GroupLine"_s);
    const auto counts = itemsNamed(r, 0, u"GroupCount"_s);
    QCOMPARE(lines.size(), 2);
    // Each GroupLine lies 25 px below the GroupCount memo of the footer it follows, and it is a
    // drawn line, not text.
    for (int i = 0; i < 2; ++i)
        QCOMPARE(lines.at(i)->rect.top(), counts.at(i)->rect.top() + 20 + 5);
    QCOMPARE(lines.at(0)->kind, ks::PageItem::Kind::Line);
}

void TestReportLayout::stretchingMemoPushesBandsDown()
{
    ks::MemoryDataSource notes({u"TEXT"_s});
    notes.addRow({u"kısa"_s});
    notes.addRow({u"çok uzun bir not metni ki birkaç satıra yayılır ve bandı aşağı iter"_s});
    notes.addRow({u"son"_s});
    ks::MemoryDataSource pages({u"NO"_s});
    ks::Report report;
    report.load(fixture(u"stretch.fr3"_s));
    report.bind(u"Fr_Notes"_s, &notes);
    report.bind(u"Fr_Pages"_s, &pages);
    const ks::PreparedReport &r = report.prepare();
    QCOMPARE(r.pages.size(), size_t(1));

    const auto longMemos = itemsNamed(r, 0, u"Long"_s);
    const auto below = itemsNamed(r, 0, u"Below"_s);
    const auto beside = itemsNamed(r, 0, u"Beside"_s);
    QCOMPARE(longMemos.size(), 3);
    const double top = 10 * kMm;
    // A short text keeps the designed height; the band keeps its 40 px.
    QCOMPARE(longMemos.at(0)->rect, QRectF(top, top, 120, 18));
    QCOMPARE(below.at(0)->rect.top(), top + 20);
    QCOMPARE(longMemos.at(1)->rect.top(), top + 40);
    // The long text wraps and grows; what lies below it moves down, what lies beside it does not.
    const ks::PageItem *grown = longMemos.at(1);
    QVERIFY(grown->runs.size() >= 3);
    // Growth is the wrapped memo's height beyond its designed 18 px. The item below moves down by
    // that amount, the item beside it stays put, and the next row starts 40 px plus growth further
    // down.
    const double growth = grown->rect.height() - 18;
    QVERIFY(growth > 20);
    // overflow is false: the whole text fits in the grown memo.
    QVERIFY(!grown->overflow);
    QCOMPARE(below.at(1)->rect.top(), top + 40 + 20 + growth);
    QCOMPARE(beside.at(1)->rect.top(), top + 40 + 20);
    // The next row starts below the grown band.
    QCOMPARE(longMemos.at(2)->rect.top(), top + 40 + 40 + growth);
    // Lines are within the memo, one under the other.
    for (int i = 0; i < grown->runs.size(); ++i) {
        QVERIFY(grown->runs[i].baseline < grown->rect.height());
        QVERIFY(grown->line(i).size() > 0);
    }
    // Joining the wrapped lines with spaces must give back the original text, so wrapping loses
    // only the spaces it breaks at.
    QStringList joined;
    for (int i = 0; i < grown->runs.size(); ++i)
        joined << grown->line(i);
    QCOMPARE(joined.join(u' '),
             notes.recordCount()
                 ? u"çok uzun bir not metni ki birkaç satıra yayılır ve bandı aşağı iter"_s
                 : QString());
}

void TestReportLayout::startNewPage()
{
    ks::MemoryDataSource notes({u"TEXT"_s});
    notes.addRow({u"tek"_s});
    ks::MemoryDataSource pages({u"NO"_s});
    for (int i = 1; i <= 3; ++i)
        pages.addRow({i});
    ks::Report report;
    report.load(fixture(u"stretch.fr3"_s));
    report.bind(u"Fr_Notes"_s, &notes);
    report.bind(u"Fr_Pages"_s, &pages);
    const ks::PreparedReport &r = report.prepare();
    // Each note on a page of its own; the first shares no page with the notes list.
    QCOMPARE(r.pages.size(), size_t(4));
    QCOMPARE(r.pages[0].sizeMm, QSizeF(148, 210));
    QCOMPARE(pageTexts(r, 0), (QStringList{u"tek"_s, u"alt satır"_s, u"yan"_s}));
    for (int p = 1; p <= 3; ++p) {
        // Page p carries only row p's text and its page number p + 1, starting on the top margin.
        QCOMPARE(pageTexts(r, p), QStringList{u"Senet %1 sayfa %2"_s.arg(p).arg(p + 1)});
        QCOMPARE(r.pages[p].items.at(0).rect.top(), 10 * kMm);
    }
}

void TestReportLayout::valuesAndFormats()
{
    ks::MemoryDataSource borclu({u"AD"_s, u"TUTAR"_s, u"VADE"_s, u"SIFIR"_s, u"BOS"_s, u"ADET"_s});
    // The first row only exists so that the current row differs from the first; the template must
    // read row 1, Çağlayan.
    borclu.addRow({u"Önceki"_s, 1.0, QDate(2000, 1, 1), 1.0, 1, qint64(1)});
    borclu.addRow({u"Çağlayan"_s, 1250.75, QDate(2024, 2, 29), 0.0, QVariant(), qint64(1234)});
    borclu.setCurrentRow(1); // a positioned dataset: the template reads its current row
    ks::MemoryDataSource spaced({u"X"_s});
    spaced.addRow({u"boşluklu ad"_s});

    ks::Report report;
    report.load(fixture(u"values.fr3"_s));
    report.bind(u"Fr_Borclu"_s, &borclu);
    report.bind(u"Fr Data"_s, &spaced);
    QStringList asked;
    // The callback supplies names that no bound dataset or template variable answers; nullopt
    // means the name is unknown to it.
    report.setValueCallback([&](const QString &name) -> std::optional<QVariant> {
        asked << name;
        if (name.compare(u"Senet_Yazi"_s, Qt::CaseInsensitive) == 0)
            return ks::amountInWordsNational(1250.75);
        if (name.compare(u"ihtarname_bakiye"_s, Qt::CaseInsensitive) == 0)
            return -1500.5;
        return std::nullopt;
    });
    report.setCurrentDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    const ks::PreparedReport &r = report.prepare();
    QCOMPARE(r.pages.size(), size_t(1));
    auto text = [&](const QString &name) { return itemsNamed(r, 0, name).value(0)->text; };
    QCOMPARE(text(u"Amount"_s), u"1.250,75"_s);
    QCOMPARE(text(u"AmountPercent"_s), u"1.250,75"_s);
    QCOMPARE(text(u"DateField"_s), u"29.02.2024"_s);
    QCOMPARE(text(u"DateLong"_s), u"29 Şubat 2024 Perşembe"_s);
    QCOMPARE(text(u"Words"_s), u"BİNİKİYÜZELLİ.TL / YETMİŞBEŞ.Kr "_s);
    QCOMPARE(text(u"Balance"_s), u"-1.500,50 |"_s);
    QCOMPARE(text(u"Variable"_s), u"SENET İĞDIR ILIK 2"_s);
    QCOMPARE(text(u"Iif"_s), u"büyük"_s);
    QCOMPARE(text(u"CopyLen"_s), u"Çağl-8"_s);
    QCOMPARE(text(u"DateToday"_s), u"05.03.2024 29.02.2024"_s);
    QCOMPARE(text(u"TimeNow"_s), u"14:07:09"_s);
    // This memo prints its bracketed text as written, without evaluating it.
    QCOMPARE(text(u"NoExpr"_s), u"[Fr_Borclu.\"AD\"]"_s);
    QCOMPARE(text(u"DataFieldMemo"_s), u"Çağlayan"_s);
    // The zero value prints as empty text, and the null field leaves nothing between its
    // parentheses.
    QCOMPARE(text(u"Zero"_s), QString());
    QCOMPARE(text(u"Null"_s), u"()"_s);
    QCOMPARE(text(u"TwoLines"_s), u"Satır 1\n\"Satır\" 2"_s);
    // The embedded line break makes two text runs.
    QCOMPARE(itemsNamed(r, 0, u"TwoLines"_s).at(0)->runs.size(), 2);
    QCOMPARE(text(u"Arithmetic"_s), u"17,5 3 1 2 4"_s);
    QCOMPARE(text(u"Compare"_s), u"evet"_s);
    QCOMPARE(text(u"Bool"_s), u"Evet"_s);
    QCOMPARE(text(u"DateInline"_s), u"29.02.24"_s);
    QCOMPARE(text(u"Format"_s), u"Oran:  12,3"_s);
    // A dataset name containing a space is bound and referenced like any other.
    QCOMPARE(text(u"SpacedDataset"_s), u"boşluklu ad"_s);
    QCOMPARE(text(u"Integer"_s), u"1234"_s);
    // The callback hears the names as written; fields and variables never reach it.
    QCOMPARE(asked, (QStringList{u"senet_yazi"_s, u"ihtarname_bakiye"_s}));
    // The positioned dataset was not moved.
    QCOMPARE(borclu.value(u"AD"_s).toString(), u"Çağlayan"_s);
}

void TestReportLayout::singleRecordForm()
{
    // With RowCount and no dataset, the band is printed that many times, and both [Line] and
    // [Line#] give the row number, 1 to 3.
    const QByteArray xml = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport><TfrxReportPage PaperWidth="100" PaperHeight="100">
<TfrxMasterData Name="M" Height="10" Top="0" Width="300" RowCount="3">
<TfrxMemoView Name="N" Width="100" Height="10" Text="[Line]/[Line#]"/></TfrxMasterData>
</TfrxReportPage></TfrxReport>)";
    ks::Report report;
    report.loadFromData(xml, u"form.fr3"_s);
    const ks::PreparedReport &r = report.prepare();
    QCOMPARE(pageTexts(r, 0), (QStringList{u"1/1"_s, u"2/2"_s, u"3/3"_s}));
}

void TestReportLayout::templateErrors_data()
{
    QTest::addColumn<QString>("memoText");
    QTest::addColumn<QString>("message");
    // The memo text goes into an XML attribute, so &#34; stands for the double quotes around the
    // field name.
    QTest::newRow("unknown field")
        << u"[Fr_Items.&#34;NOPE&#34;]"_s
        << u"Rapor hatası (e.fr3, Bad): \"Fr_Items\" veri kümesinde \"NOPE\" alanı yok."_s;
    QTest::newRow("unbound dataset")
        << u"[Fr_Yok.&#34;A&#34;]"_s
        << u"Rapor hatası (e.fr3, Bad): \"Fr_Yok\" veri kümesi rapora bağlanmamış."_s;
    QTest::newRow("unknown value")
        << u"[Bilinmeyen]"_s << u"Rapor hatası (e.fr3, Bad): Tanımsız değer: \"Bilinmeyen\"."_s;
    QTest::newRow("bad expression")
        << u"[1 +]"_s
        << u"Rapor hatası (e.fr3, Bad): İfade hatalı (\"1 +\", 4. karakter): ifade eksik"_s;
    QTest::newRow("unknown function")
        << u"[Foo(1)]"_s << u"Rapor hatası (e.fr3, Bad): Bilinmeyen işlev: FOO."_s;
    QTest::newRow("division by zero")
        << u"[1 / 0]"_s << u"Rapor hatası (e.fr3, Bad): İfadede sıfıra bölme."_s;
    // This error names the band B rather than the memo Bad.
    QTest::newRow("aggregate over no band")
        << u"[SUM(1, Yok)]"_s
        << u"Rapor hatası (e.fr3, B): SUM işlevindeki \"Yok\" bir veri bandı değil."_s;
    // 1e15 is beyond what amountInWordsNational converts, and the error surfaces when the memo is
    // evaluated.
    QTest::newRow("words out of range")
        << u"[Kocaman]"_s << u"Rapor hatası (e.fr3, Bad): Tutar yazıya çevrilemedi: 1E15 yazıyla"_s;
}

void TestReportLayout::templateErrors()
{
    QFETCH(QString, memoText);
    QFETCH(QString, message);
    const QString xml = uR"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport><TfrxReportPage PaperWidth="100" PaperHeight="100">
<TfrxMasterData Name="B" Height="10" Top="0" Width="300" DataSetName="Fr_Items">
<TfrxMemoView Name="Bad" Width="100" Height="10" Text="%1"/></TfrxMasterData>
</TfrxReportPage></TfrxReport>)"_s.arg(memoText);
    ks::MemoryDataSource items({u"A"_s});
    items.addRow({1});
    ks::Report report;
    report.loadFromData(xml.toUtf8(), u"e.fr3"_s);
    report.bind(u"Fr_Items"_s, &items);
    report.setValueCallback([](const QString &name) -> std::optional<QVariant> {
        if (name == u"Kocaman"_s)
            return ks::amountInWordsNational(1e15);
        return std::nullopt;
    });
    try {
        report.prepare();
        QFAIL("no error");
    } catch (const ks::Error &e) {
        // Only the start of the message is compared, so any detail after it may vary.
        QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
    }
}

void TestReportLayout::secondRunShowsOnlyItsOwnTemplate()
{
    ks::MemoryDataSource items({u"NAME"_s, u"AMOUNT"_s});
    items.addRow({u"Tek"_s, 1.0});
    ks::Report report;
    // Binding before load works, and lookup ignores case, as FR_ITEMS shows.
    report.bind(u"Fr_Items"_s, &items);
    report.load(fixture(u"list.fr3"_s));
    QVERIFY(!report.prepare().pages.empty());
    report.load(fixture(u"masterdetail.fr3"_s)); // binding of Fr_Items stays, others missing
    QCOMPARE(report.binding(u"FR_ITEMS"_s), &items);
    // masterdetail.fr3 needs Fr_Master and Fr_Detail, and neither is bound.
    QVERIFY_THROWS_EXCEPTION(ks::Error, report.prepare());
    QVERIFY(report.prepared().pages.empty()); // nothing of the first run is left
}

QTEST_MAIN(TestReportLayout)
#include "test_reportlayout.moc"
