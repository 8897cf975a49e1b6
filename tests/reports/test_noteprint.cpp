// The report data module and the note print routine on a real company database.
#include "data/DataModul.h"
#include "data/connection.h"
#include "data/datamodul_firma.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/transaction.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "reports/DtModulRapor.h"
#include "reports/amountwords.h"
#include "reports/noteprint.h"
#include "tests/reports/reporttestutil.h"
#include "tests/support/testdb.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <memory>

using namespace ks;

namespace {

// One memo per marked note: its ID, amount in words, and the total in words.
const char *kNoteTemplate = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="4.0">
  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10">
    <TfrxReportTitle Name="Title" Top="0" Height="20" Width="718">
      <TfrxMemoView Name="Count" Left="0" Top="0" Width="700" Height="20" Text="[Fr_R1.&#34;ADET&#34;]|[tsenet_yazi]|[Fr_Senet_Borclu.&#34;BORCLU&#34;]|[Fr_Firma.&#34;FIRMA_KODU&#34;]"/>
    </TfrxReportTitle>
    <TfrxMasterData Name="MasterData1" Top="40" Height="20" Width="718" DataSetName="Fr_Senet_Tutar">
      <TfrxMemoView Name="Note" Left="0" Top="0" Width="700" Height="20" Text="[Fr_Senet_Tutar.&#34;ID&#34;]|[SENET_YAZI]|[Senet_Yazi_Doviz]"/>
    </TfrxMasterData>
  </TfrxReportPage>
</TfrxReport>)";

} // namespace

// Every test function gets freshly built test databases and data modules from init, torn down
// again in cleanup; only the temporary program folder lives for the whole object.
class TestNotePrint : public QObject
{
    Q_OBJECT

    QTemporaryDir program;
    // The test databases; the registry and company paths come from here.
    std::unique_ptr<test::TestData> td;
    std::unique_ptr<TFrm_DataModule_Firma> firma;
    std::unique_ptr<TFrm_DataModule> dm;
    std::unique_ptr<TFrm_DataModule_Rapor> rapor;
    Services services;
    Session ctx{.services = &services};

    // Writes a template under Rapor/Sablon of the temporary program folder, which is where the
    // print routine finds templates by file name.
    void writeTemplate(const QString &file, const QByteArray &xml)
    {
        QDir(program.path()).mkpath(QStringLiteral("Rapor/Sablon"));
        QFile f(program.path() + QStringLiteral("/Rapor/Sablon/") + file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(xml);
    }

    // Appends a debtor, posts it to learn its ID, then appends one note per pair. An empty QString
    // mark leaves YAZDIR NULL. The debtor table stays on the new debtor, which print and the
    // valueCallback test rely on.
    qint64 addNoteFile(const QString &debtor, const QList<QPair<double, QString>> &notes)
    {
        Dataset *b = dm->Tbl_Senet_Borclu;
        b->append();
        b->setValue(QStringLiteral("BORCLU"), debtor);
        b->post();
        // The ID is read only after post, once the record is stored.
        const qint64 id = b->fieldByName(QStringLiteral("ID")).asLargeInt();
        QDate due(2027, 6, 1);
        for (const auto &[amount, mark] : notes) {
            Dataset *n = dm->Tbl_Senet_Tutar;
            n->append();
            n->setValue(QStringLiteral("SENET_BORCLU_ID"), id);
            n->setValue(QStringLiteral("TUTAR"), amount);
            // Later notes fall due earlier, so maturity order differs from creation order.
            n->setValue(QStringLiteral("VADE_TARIHI"), due);
            // A null mark becomes a null QVariant, so the column holds NULL rather than an empty
            // string.
            n->setValue(QStringLiteral("YAZDIR"), mark.isNull() ? QVariant() : QVariant(mark));
            n->post();
            // Example: the first note falls due on 2027-06-01, the second on 2027-05-01, and so
            // on.
            due = due.addMonths(-1);
        }
        return id;
    }

    // Prepares the note print for a layout code on the current debtor and returns the memo texts
    // of the first prepared page, one entry per printed memo.
    QStringList print(int code)
    {
        prepareNotePrint(*rapor, code);
        return reporttest::pageTexts(rapor->frxReport1.prepare(), 0);
    }

private Q_SLOTS:
    void init()
    {
        // The program folder is set before the modules are built so that templates are looked up
        // in the temporary folder.
        setProgramDirForTests(program.path());
        td = std::make_unique<test::TestData>();
        firma = std::make_unique<TFrm_DataModule_Firma>();
        dm = std::make_unique<TFrm_DataModule>();
        // The session is cleared and pointed at this test's new modules before the report module
        // is built from it.
        ctx = {};
        ctx.firma = firma.get();
        ctx.data = dm.get();
        rapor = std::make_unique<TFrm_DataModule_Rapor>(ctx);
        // The registry database is connected and the company list opened; the company code on the
        // title (DEMO) comes from here.
        firma->IBDatabase->setDatabaseName(td->registryPath());
        firma->IBDatabase->connect();
        firma->Tbl_Firmalar->open();
        dm->Database->setDatabaseName(td->companyPath());
        dm->Database->connect();
        // The tables that the report binds are opened before any test adds rows to them.
        for (Dataset *d : {dm->Tbl_Senet_Borclu, dm->Tbl_Senet_Tutar, dm->Tbl_Senet_Tahsilat,
                           dm->Tbl_Tanimlar, dm->Tbl_Senet_Ayar})
            d->open();
        dm->Tbl_Vadesi_Gelen->open();
        // Layout code 1 prints with Senet_A4.fr3, so this file is written for every test; later
        // writes overwrite it.
        writeTemplate(QStringLiteral("Senet_A4.fr3"), kNoteTemplate);
    }
    void cleanup()
    {
        // Torn down in reverse order of creation: the report module was built from the session
        // pointing at the data modules, so it goes first.
        rapor.reset();
        dm.reset();
        firma.reset();
        td.reset();
        setProgramDirForTests({});
    }

    void printsExactlyTheMarkedNotesInCreationOrder()
    {
        // This debtor has one marked note, and none of it may appear, since print uses only the
        // debtor added last.
        addNoteFile(QStringLiteral("Başka"), {{5, QStringLiteral("True")}});
        addNoteFile(QStringLiteral("Çağla Işık"), {{1250.75, QStringLiteral("True")},
                                                   {100, QStringLiteral("False")},
                                                   {0.05, QString()},
                                                   {12.34, QStringLiteral("True")},
                                                   {7, QStringLiteral("true")}});
        // The current debtor is Çağla Işık, the last one appended.
        const QStringList texts = print(1);
        // A title plus two notes: "False", NULL and the lowercase "true" do not count as marked.
        QCOMPARE(texts.size(), 3);
        // The count 2 and the total 1250.75 + 12.34 = 1263.09 come only from the marked notes.
        QCOMPARE(texts[0], QStringLiteral("2|") + amountInWordsNational(1263.09) +
                               QStringLiteral("|Çağla Işık|DEMO"));
        const QStringList first = texts[1].split(u'|');
        const QStringList second = texts[2].split(u'|');
        // The 12.34 note falls due three months before the 1250.75 one, yet prints after it: notes
        // go in ID order.
        QVERIFY(first[0].toInt() < second[0].toInt());
        // SENET_YAZI spells the lira and kuruş parts; Senet_Yazi_Doviz spells the whole part and
        // gives the fraction as %75.
        QCOMPARE(first[1], QStringLiteral("BİNİKİYÜZELLİ.TL / YETMİŞBEŞ.Kr "));
        QCOMPARE(first[2], QStringLiteral("BİNİKİYÜZELLİ VE %75 "));
        QCOMPARE(second[1], QStringLiteral("ONİKİ.TL / OTUZDÖRT.Kr "));
        // Printing changes no flag: a second print gives the same notes.
        QCOMPARE(print(1), texts);
        // A mark ticked just before printing is included.
        QVERIFY(dm->Tbl_Senet_Tutar->locate(QStringLiteral("TUTAR"), 100.0));
        dm->Tbl_Senet_Tutar->edit();
        dm->Tbl_Senet_Tutar->setValue(QStringLiteral("YAZDIR"), QStringLiteral("True"));
        dm->Tbl_Senet_Tutar->post();
        // The newly marked note raises the count to a title plus three notes.
        QCOMPARE(print(1).size(), 4);
    }

    void noMarkedNotes()
    {
        addNoteFile(QStringLiteral("Boş"), {{10, QStringLiteral("False")}});
        const QStringList texts = print(1);
        QCOMPARE(texts.size(), 1);
        // With no marked notes the count is 0 and the total in words shrinks to its separators.
        QCOMPARE(texts[0], QStringLiteral("0|.TL / .Kr |Boş|DEMO"));
    }

    void missingTemplateGivesAnEmptyReportAndSecondRunShowsOnlyItsOwn()
    {
        addNoteFile(QStringLiteral("A"), {{10, QStringLiteral("True")}});
        // Code 1 printed the A4 template: a title plus one note.
        QCOMPARE(print(1).size(), 2);
        // Senet_A5.fr3 does not exist: the engine is emptied, no error.
        prepareNotePrint(*rapor, 6);
        // isEmpty shows that the A4 template from the run before was dropped, not kept.
        QVERIFY(rapor->frxReport1.isEmpty());
        const PreparedReport &r = rapor->frxReport1.prepare();
        // Either no page is produced or the page carries no text.
        QVERIFY(r.pages.empty() || reporttest::pageTexts(r, 0).isEmpty());
    }

    void valueCallback()
    {
        // Two marked notes totalling 100 + 50.5 = 150.5; the debtor ID is kept for the
        // collections.
        const qint64 a = addNoteFile(
            QStringLiteral("A"), {{100, QStringLiteral("True")}, {50.5, QStringLiteral("True")}});
        auto value = [&](const char *name) {
            // An unknown name gives an empty optional rather than a value.
            return rapor->frxReport1GetValue(QString::fromLatin1(name));
        };
        QVERIFY(!value("Bilinmeyen").has_value());
        // No collections: the balance is the notes' total.
        QCOMPARE(value("ihtarname_bakiye")->toDouble(), 150.5);
        // The name matches regardless of letter case, and the balance comes back as a double.
        QCOMPARE(value("IHTARNAME_BAKIYE")->typeId(), int(QMetaType::Double));
        Dataset *c = dm->Tbl_Senet_Tahsilat;
        for (double x : {20.25, 0.1}) {
            c->append();
            c->setValue(QStringLiteral("SENET_BORCLU_ID"), a);
            c->setValue(QStringLiteral("TUTAR"), x);
            c->setValue(QStringLiteral("TARIH"), QDate(2026, 12, 1));
            c->post();
        }
        // 150.5 − 20.25 − 0.1 = 130.15; QCOMPARE compares doubles fuzzily, so binary rounding in
        // the sum does not matter.
        QCOMPARE(value("ihtarname_bakiye")->toDouble(), 130.15);
        // The collection words are taken from the current collection row, so the 20.25 collection
        // is made current.
        c->first();
        QCOMPARE(value("tahsilat_yazi")->toString(), QStringLiteral("YİRMİ.TL / YİRMİBEŞ.Kr "));
        QCOMPARE(value("Tahsilat_Yazi_Doviz")->toString(), QStringLiteral("YİRMİ VE %25 "));
        // No notes: minus the collections' total.
        addNoteFile(QStringLiteral("B"), {});
        // addNoteFile left the debtor table on B, so its ID is read from there.
        const qint64 b = dm->Tbl_Senet_Borclu->fieldByName(QStringLiteral("ID")).asLargeInt();
        c->append();
        c->setValue(QStringLiteral("SENET_BORCLU_ID"), b);
        c->setValue(QStringLiteral("TUTAR"), 30.0);
        c->post();
        // No notes: 0 − 30 = −30.
        QCOMPARE(value("ihtarname_bakiye")->toDouble(), -30.0);
    }

    void layoutTable()
    {
        // The table has 21 layouts; the codes checked start at 1 for index 0, so index 19 has code
        // 20.
        const auto &l = noteLayouts();
        QCOMPARE(int(l.size()), 21);
        QCOMPARE(l[4].caption, QStringLiteral("Senet A4 (Döviz)"));
        QCOMPARE(l[4].fileName, QStringLiteral("Senet_Doviz_A4.fr3"));
        // The caption with two spaces is compared as it stands.
        QCOMPARE(l[9].caption, QStringLiteral("Senet A5  Resimli (Döviz)"));
        QCOMPARE(l[19].code, 20);
        QCOMPARE(l[20].fileName, QStringLiteral("Sozlesme1.fr3"));
        QSet<QString> files;
        for (const auto &x : l)
            files.insert(x.fileName);
        // 21 distinct names means no two layouts share a template file.
        QCOMPARE(files.size(), 21);
    }
};

// QTEST_MAIN, unlike the GUI-less reader test, builds a QApplication.
QTEST_MAIN(TestNotePrint)
#include "test_noteprint.moc"
