/*
 * Checks the FR3 template reader in two ways. readFile loads fixture files, and the tests compare
 * the page, band and object model it builds, both the values read from the file and the defaults
 * it fills in. read takes bytes in memory and must throw ks::Error whose message starts with the
 * expected text. The warnings are compared as one exact list: each unsupported element with its
 * line, then the note about the script. The last test goes through ks::Report::load and shows that
 * loading a missing file empties the report instead of throwing.
 */
#include "platform/errors.h"
#include "reports/fr3reader.h"
#include "reports/report.h"
#include "reporttestutil.h"

#include <QTest>

using namespace Qt::StringLiterals;
using reporttest::fixture;

// QTest runs each private slot as a test; rejectsBadFiles_data supplies the rows that
// rejectsBadFiles is run once for.
class TestFr3Reader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsPropertiesAndDefaults();
    void warnsOncePerUnknownClassWithLine();
    void rejectsBadFiles_data();
    void rejectsBadFiles();
    void missingFileIsEmptyReport();
};

void TestFr3Reader::readsPropertiesAndDefaults()
{
    const ks::ReportTemplate t = ks::Fr3Reader::readFile(fixture(u"reader.fr3"_s));
    // The template keeps just the name compared here, which is also the name the warnings begin
    // with.
    QCOMPARE(t.fileName, u"reader.fr3"_s);
    QCOMPARE(t.pages.size(), size_t(1));
    const ks::TemplatePage &page = t.pages[0];
    QVERIFY(page.landscape);
    QCOMPARE(page.paperWidth, 297.0);
    QCOMPARE(page.leftMargin, 22.5); // decimal comma
    QCOMPARE(page.topMargin, 7.5);   // decimal point
    QCOMPARE(page.rightMargin, 0.0); // not written = default
    QVERIFY(page.printIfEmpty);

    QCOMPARE(page.bands.size(), size_t(1)); // the column header is not ours
    const ks::TemplateBand &band = page.bands[0];
    QCOMPARE(band.kind, ks::BandKind::MasterData);
    QCOMPARE(band.dataSetName, u"Fr_Senet_Tutar"_s); // through the Datasets alias
    // The height is compared exactly, so the reader must keep every written decimal digit without
    // rounding.
    QCOMPARE(band.rect.height(), 22.67718);
    QVERIFY(!band.stretched);
    QVERIFY(band.printOnFirstPage);

    // Finds an object of the band by name; qFatal does not return, so a missing object stops the
    // run instead of yielding a dangling reference.
    auto object = [&](const QString &name) -> const ks::TemplateObject & {
        for (const auto &o : band.objects) {
            if (o.name == name)
                return o;
        }
        qFatal("no object %s", qPrintable(name));
    };
    const ks::TemplateObject &memo1 = object(u"Memo1"_s);
    QCOMPARE(memo1.kind, ks::ObjectKind::Memo);
    // A tolerance is used because the parsed double of an exponent value may differ in its last
    // bits; the check is that the exponent and the decimal comma both took effect, giving
    // -2.685e-5.
    QVERIFY(qAbs(memo1.rect.left() + 2.685e-5) < 1e-12); // exponent with a comma
    QCOMPARE(memo1.text, u"[Fr_Senet_Tutar.\"TUTAR\"]"_s);
    // Defaults of a memo that writes nothing else.
    QCOMPARE(memo1.hAlign, ks::HAlign::Left);
    QCOMPARE(memo1.vAlign, ks::VAlign::Top);
    QVERIFY(memo1.wordWrap);
    QVERIFY(memo1.allowExpressions);
    QCOMPARE(memo1.gapX, 2.0);
    QCOMPARE(memo1.gapY, 1.0);
    QCOMPARE(memo1.font.family, u"Arial"_s);
    // Height and point size agree with |height| × 72 / 96: 13 × 0.75 = 9.75.
    QCOMPARE(memo1.font.height, -13.0);
    QCOMPARE(memo1.font.pointSize(), 9.75);
    // An invalid colour here means the memo has no fill at all.
    QVERIFY(!memo1.fill.isValid());
    QCOMPARE(memo1.frame.sides, 0);
    QCOMPARE(memo1.stretchMode, ks::StretchMode::DontStretch);

    const ks::TemplateObject &memo2 = object(u"Memo2"_s);
    // The text arrives as plain characters, so the ampersand and angle brackets must come through
    // unescaped in the model.
    QCOMPARE(memo2.text, u"a&b <c>"_s);
    QCOMPARE(memo2.fill, QColor(0xFF, 0xFF, 0xCC)); // 13434879 = $CCFFFF (BGR)
    QCOMPARE(memo2.font.color, QColor(Qt::black));  // clWindowText
    QCOMPARE(memo2.font.family, u"Tahoma"_s);
    QCOMPARE(memo2.font.height, -16.0);
    QCOMPARE(memo2.font.style, 3);
    QCOMPARE(memo2.frame.sides, 15);
    QCOMPARE(memo2.frame.width, 0.5);
    QCOMPARE(memo2.frame.style, Qt::DashLine);
    QCOMPARE(memo2.hAlign, ks::HAlign::Right);
    QCOMPARE(memo2.vAlign, ks::VAlign::Center);
    QVERIFY(!memo2.wordWrap); // "false" in small letters
    QCOMPARE(memo2.rotation, 270);
    QCOMPARE(memo2.gapX, 3.0);
    QCOMPARE(memo2.stretchMode, ks::StretchMode::ActualHeight);
    QCOMPARE(memo2.displayFormat.kind, ks::DisplayKind::DateTime);
    QCOMPARE(memo2.displayFormat.format, u"dd.mm.yyyy"_s);

    const ks::TemplateObject &shape = object(u"Shape1"_s);
    QCOMPARE(shape.kind, ks::ObjectKind::Shape);
    QCOMPARE(shape.shape, ks::ShapeKind::RoundRectangle);
    QVERIFY(!shape.fill.isValid()); // 536870911 = none
    const ks::TemplateObject &line = object(u"Line1"_s);
    QCOMPARE(line.kind, ks::ObjectKind::Line);
    QVERIFY(line.diagonal);
    // The negative width is kept as written and not normalized, so a diagonal line keeps its
    // direction.
    QCOMPARE(line.rect.width(), -100.0);

    // Unknown objects stay in the model (and in the source tree) for a later save.
    QCOMPARE(object(u"BarCode1"_s).kind, ks::ObjectKind::Unknown);
    QVERIFY(t.source);
    // The kept source tree is rooted at the TfrxReport element.
    QCOMPARE(t.source->name, u"TfrxReport"_s);
}

void TestFr3Reader::warnsOncePerUnknownClassWithLine()
{
    const ks::ReportTemplate t = ks::Fr3Reader::readFile(fixture(u"reader.fr3"_s));
    const QStringList expected = {
        u"reader.fr3, satır 9: desteklenmeyen öğe TfrxBarCodeView atlandı."_s,
        u"reader.fr3, satır 12: desteklenmeyen öğe TfrxCheckBoxView atlandı."_s,
        u"reader.fr3, satır 17: desteklenmeyen öğe TfrxColumnHeader atlandı."_s,
        u"reader.fr3: şablondaki betik çalıştırılmaz; betikle yapılan işler rapora yansımaz."_s,
    };
    // An exact list: the unsupported elements in file order, each with its line, then the script
    // warning last; an element warned twice or a missing line number fails here.
    QCOMPARE(t.warnings, expected);

    // A template with only the empty script has no warnings at all.
    QVERIFY(ks::Fr3Reader::readFile(fixture(u"list.fr3"_s)).warnings.isEmpty());
}

void TestFr3Reader::rejectsBadFiles_data()
{
    // Each row holds the raw file bytes and the prefix the error message must start with.
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("message");
    QFile malformed(fixture(u"malformed.fr3"_s));
    // A failed QVERIFY in a _data function ends it early, so no rows follow a missing fixture.
    QVERIFY(malformed.open(QIODevice::ReadOnly));
    QFile html(fixture(u"notareport.fr3"_s));
    QVERIFY(html.open(QIODevice::ReadOnly));
    QTest::newRow("broken tag")
        << malformed.readAll()
        << u"Rapor şablonu okunamadı (x.fr3, satır 6): dosya geçerli bir XML belgesi değil"_s;
    QTest::newRow("other xml")
        << html.readAll() << u"Rapor şablonu okunamadı (x.fr3): dosya bir rapor şablonu değil."_s;
    QTest::newRow("empty") << QByteArray() << u"Rapor şablonu okunamadı (x.fr3, satır 1)"_s;
    // The length is given so the embedded zero bytes are kept; without it the array would end at
    // the first NUL.
    QTest::newRow("binary") << QByteArray("\x00\x01\x02PK\x03\x04", 8)
                            << u"Rapor şablonu okunamadı (x.fr3, satır 1)"_s;
    QTest::newRow("unclosed") << QByteArray("<TfrxReport><TfrxReportPage>")
                              << u"Rapor şablonu okunamadı (x.fr3, satır 1)"_s;
}

void TestFr3Reader::rejectsBadFiles()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, message);
    try {
        // The second argument is only the name used in messages, which is why every expected
        // message names x.fr3.
        ks::Fr3Reader::read(data, u"x.fr3"_s);
        // Reached only when read returns normally instead of throwing.
        QFAIL("no error");
    } catch (const ks::Error &e) {
        // Only the prefix is fixed, so text after it may change without failing; the full message
        // is shown on failure.
        QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
    }
}

void TestFr3Reader::missingFileIsEmptyReport()
{
    ks::Report report;
    report.load(fixture(u"list.fr3"_s));
    QVERIFY(!report.isEmpty());
    // Loading list.fr3 first makes the second load prove that a missing file clears what was
    // already loaded.
    report.load(fixture(u"yok.fr3"_s)); // no error, and nothing of the last template stays
    QVERIFY(report.isEmpty());
    QVERIFY(report.warnings().isEmpty());
    // With nothing loaded, preparing the report yields no pages at all.
    QCOMPARE(report.prepare().pages.size(), size_t(0));
}

QTEST_GUILESS_MAIN(TestFr3Reader)
#include "test_fr3reader.moc"
