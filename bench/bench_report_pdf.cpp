// A list template over 1,000 / 10,000 / 100,000 rows to PDF through the report engine, against
// a plain QPdfWriter loop drawing the same strings at the same places in the same run.
// Prints the times, the 100k/10k time ratio, and "ratio X.XX" (ours / plain at 10,000 rows).
#include "platform/formats.h"
#include "reports/memorydatasource.h"
#include "reports/report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>

using namespace ks;

namespace {

// An A4 page with 10 mm margins, a 20-unit page header and an 18-unit data band of three memos
// reading NO, BORCLU and TUTAR from the Fr_Rapor dataset, the amount right-aligned.
const char *kTemplate = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="4.0">
  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10">
    <TfrxPageHeader Name="PageHeader1" Top="0" Height="20" Width="718.11">
      <TfrxMemoView Name="Head" Left="0" Top="0" Width="718" Height="18" Font.Name="DejaVu Sans" Font.Height="-13" ParentFont="False" Text="Liste"/>
    </TfrxPageHeader>
    <TfrxMasterData Name="MasterData1" Top="40" Height="18" Width="718.11" DataSetName="Fr_Rapor">
      <TfrxMemoView Name="No" Left="0" Top="0" Width="80" Height="18" Font.Name="DejaVu Sans" Font.Height="-13" ParentFont="False" Text="[Fr_Rapor.&#34;NO&#34;]"/>
      <TfrxMemoView Name="Name" Left="80" Top="0" Width="400" Height="18" Font.Name="DejaVu Sans" Font.Height="-13" ParentFont="False" Text="[Fr_Rapor.&#34;BORCLU&#34;]"/>
      <TfrxMemoView Name="Amount" Left="480" Top="0" Width="238" Height="18" Font.Name="DejaVu Sans" Font.Height="-13" ParentFont="False" HAlign="haRight" Text="[Fr_Rapor.&#34;TUTAR&#34; #n%2,2n]"/>
    </TfrxMasterData>
  </TfrxReportPage>
</TfrxReport>)";

// Cycles four names and appends the index, so every row's text differs.
QString nameOf(int i)
{
    static const char *names[] = {"Ayşe Yılmaz", "Şükrü Öztürk", "Gülşen Çelik", "İsmail Işık"};
    return QString::fromUtf8(names[i % 4]) + u' ' + QString::number(i);
}

double amountOf(int i)
{
    // i * 7919 mod 500000, divided by 100: amounts run from 0.00 to 4999.99, e.g. i = 1 gives
    // 79.19; at 100,000 rows the largest product, 791,892,081, still fits an int.
    return (i * 7919 % 500000) / 100.0;
}

double ours(int rows, const QString &path)
{
    MemoryDataSource src({QStringLiteral("NO"), QStringLiteral("BORCLU"), QStringLiteral("TUTAR")});
    for (int i = 0; i < rows; ++i)
        src.addRow({i + 1, nameOf(i), amountOf(i)});
    QElapsedTimer t;
    // The clock starts after the data source is filled, so only template load, prepare and PDF
    // export are timed.
    t.start();
    Report r;
    r.loadFromData(QByteArray(kTemplate), QStringLiteral("bench.fr3"));
    r.bind(QStringLiteral("Fr_Rapor"), &src);
    r.prepare();
    r.exportPdf(path);
    return t.nsecsElapsed() / 1e6;
}

// The reference: the same strings, fonts and places, drawn straight onto a PDF writer.
double plain(int rows, const QString &path)
{
    QElapsedTimer t;
    t.start();
    QPdfWriter w(path);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    // 96 dpi with zero margins lets the template's coordinates be used as pixels; the 10 mm
    // margins are added by hand below (mm ≈ 3.78 px).
    w.setResolution(96);
    QPainter p(&w);
    QFont f(QStringLiteral("DejaVu Sans"));
    // The memos' Font.Height of -13 is taken as 13 px; at 96 dpi that is 13 × 72 / 96 = 9.75 pt.
    f.setPointSizeF(9.75);
    p.setFont(f);
    const double mm = 96 / 25.4;
    const double left = 10 * mm, top = 10 * mm, bottom = (297 - 10) * mm;
    // Rows start 40 px below the top margin, the band's Top of 40.
    double y = top + 40;
    auto header = [&] {
        p.drawText(QRectF(left + 2, top + 1, 716, 18), Qt::AlignLeft, QStringLiteral("Liste"));
    };
    header();
    for (int i = 0; i < rows; ++i) {
        // A row that would cross the bottom margin starts a new page: with top 37.8 px and bottom
        // 1084.7 px, that leaves 55 rows per page.
        if (y + 18 > bottom) {
            w.newPage();
            header();
            y = top + 40;
        }
        // Each text sits 2 px in from its memo's Left and 1 px down, and is 4 px narrower: the
        // name memo at Left 80, Width 400 becomes x + 82, width 396.
        p.drawText(QRectF(left + 2, y + 1, 76, 18), Qt::AlignLeft, QString::number(i + 1));
        p.drawText(QRectF(left + 82, y + 1, 396, 18), Qt::AlignLeft, nameOf(i));
        p.drawText(QRectF(left + 482, y + 1, 234, 18), Qt::AlignRight,
                   formatAmountPlain(amountOf(i)));
        y += 18;
    }
    p.end();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // Draws without a display unless a platform is already chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString a = tmp.filePath(QStringLiteral("ours.pdf")),
                  b = tmp.filePath(QStringLiteral("plain.pdf"));
    ours(100, a); // warm the font caches for both
    plain(100, b);
    double o10k = 0, p10k = 0, o100k = 0;
    for (int rows : {1000, 10000, 100000}) {
        const double o = ours(rows, a), pl = plain(rows, b);
        std::printf("%6d rows: ours %8.1f ms, plain %8.1f ms\n", rows, o, pl);
        if (rows == 10000) {
            o10k = o;
            p10k = pl;
        }
        if (rows == 100000)
            o100k = o;
    }
    // Linear scaling would give 10 here.
    std::printf("ours 100k/10k time ratio %.2f (target <= 11)\n", o100k / o10k);
    std::printf("target: ratio <= 3.00\n");
    std::printf("ratio %.2f\n", o10k / p10k);
    return 0;
}
