// The note and contract templates we ship: each loads cleanly and prints every marked note
// of a sample company with its figures and words, text inside its boxes and nothing on top
// of anything else.
#include "data/DataModul.h"
#include "data/connection.h"
#include "data/datamodul_firma.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "install/setupdata.h"
#include "platform/services.h"
#include "reports/DtModulRapor.h"
#include "reports/amountwords.h"
#include "reports/noteprint.h"
#include "reports/reportformat.h"
#include "reports/textlayout.h"
#include "tests/reports/reporttestutil.h"
#include "tests/support/testdb.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <memory>

using namespace ks;

namespace {

// Templates are read from the source tree, the same folder the note print menu's files are
// compared against.
QString sablonDir()
{
    return test::sourceDir() + QStringLiteral("/install/Rapor/Sablon");
}

// A logo of the printed size's proportions (2.80 x 12.35 cm), as JPEG.
QByteArray logoJpeg()
{
    // 140 x 618 pixels keeps the 2.80 : 12.35 proportions, about 0.227 for both.
    QImage img(140, 618, QImage::Format_RGB32);
    img.fill(QColor(31, 60, 136));
    QPainter p(&img);
    p.fillRect(20, 20, 100, 578, QColor(74, 144, 217));
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG");
    return bytes;
}

// Amount and currency code of one marked note; an empty currency stands for a NULL column.
struct Note
{
    double amount;
    QString currency;
};

// Where a run of text lies on the page.
QRectF runRect(const PageItem &item, int i, const QFontMetricsF &fm)
{
    const TextRun &run = item.runs[i];
    // Justified lines use their stretched width, others the measured width of the line's text.
    const double w = run.justifyWidth > 0 ? run.justifyWidth : fm.horizontalAdvance(item.line(i));
    // The box spans from ascent above the baseline to descent below it, offset by the item's
    // top-left, in page units.
    return QRectF(item.rect.left() + run.x, item.rect.top() + run.baseline - fm.ascent(), w,
                  fm.ascent() + fm.descent());
}

} // namespace

class TestTemplates : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestData> td;
    std::unique_ptr<TFrm_DataModule_Firma> firma;
    std::unique_ptr<TFrm_DataModule> dm;
    std::unique_ptr<TFrm_DataModule_Rapor> rapor;
    Services services;
    Session ctx{.services = &services};
    // Marked notes of the two note files, in creation order.
    QHash<int, QList<Note>> marked;

    // Borrower IDs: 1 is the demo note file and 1001 the crowded file inserted by fillSample.
    static constexpr int kDemoFile = 1;
    static constexpr int kCrowdedFile = 1001;

    // The demo sample, then: distinct amounts on demo note file 1, a note file whose every
    // field is long and whose notes are in several currencies, and a logo.
    void fillSample()
    {
        // A separate connection writes the sample and is committed and closed before initTestCase
        // opens the data modules on the same file.
        fb::Connection c(QStringLiteral("sample"));
        c.setDatabaseName(td->companyPath());
        c.connect();
        setup::fillDemo(c, 60, QDate(2026, 12, 12));
        fb::Transaction t(QStringLiteral("t"), &c);
        {
            // Gives each demo note a distinct amount, e.g. ID 3 becomes 3 * 1111.11 + 0.05 =
            // 3333.38, so each note's words can be told apart.
            fb::Statement s(&t, QStringLiteral("UPDATE SENET_TUTAR SET TUTAR = ID * 1111.11 + 0.05 "
                                               "WHERE SENET_BORCLU_ID = 1"));
            s.execute();
        }
        {
            fb::Statement s(&t, QStringLiteral("UPDATE SENET_AYAR SET LOGO = :LOGO"));
            s.setParameter(QStringLiteral("LOGO"), logoJpeg());
            s.execute();
        }
        {
            fb::Statement s(
                &t,
                QStringLiteral(
                    "INSERT INTO SENET_BORCLU (ID, BORCLU, ADRES_1, ADRES_2, VERGI_DAIRESI, "
                    "VERGI_NO, "
                    "TC_NO, TELEFON_1, KEFIL, KEFIL_ADRES_1, KEFIL_ADRES_2, KEFIL_TELEFON_1, "
                    "KEFIL_TC_NO, "
                    "KEFIL2, KEFIL2_ADRES_1, KEFIL2_ADRES_2, KEFIL2_TELEFON_1, KEFIL2_TC_NO) "
                    "VALUES "
                    "(1001, 'Gülşen Nur Karaosmanoğlu Büyükçekmeceli İnşaat Taahhüt', "
                    "'Cumhuriyet Mahallesi Şehit Üsteğmen Ömer Halisdemir Caddesi No: 128/14', "
                    "'Kağıthane İSTANBUL', 'Büyükçekmece', '4810293847', '12345678901', "
                    "'(212)555-1234', "
                    "'Mehmet Şükrü Abdurrahmanoğlu', 'Yenişehir Mahallesi Atatürk Bulvarı No: 245 "
                    "Daire 12', "
                    "'Çankaya ANKARA', '(312)444-5566', '98765432109', 'Ayşe Gülizar "
                    "Çelikkanatlı', "
                    "'İnönü Caddesi Kardelen Sokak No: 7/3', 'Karşıyaka İZMİR', '(232)333-2211', "
                    "'11223344556')"));
            s.execute();
        }
        // Large amounts, two foreign currencies, TL and one note without a currency.
        const QList<Note> crowded = {{987654.32, QStringLiteral("USD")},
                                     {777777.77, QStringLiteral("EUR")},
                                     {1000.05, QStringLiteral("TL")},
                                     {1234567.89, QStringLiteral("TL")},
                                     {5.5, QString()}};
        fb::Statement note(
            &t,
            QStringLiteral(
                "INSERT INTO SENET_TUTAR (ID, SENET_BORCLU_ID, VADE_TARIHI, KAYIT_TARIHI, TUTAR, "
                "PARA_BIRIMI, NOTLAR, ODENDI, YAZDIR) VALUES (:ID, 1001, :VADE, '2026-05-06', "
                ":TUTAR, "
                ":PB, 'TAKSİTLER: SON TAKSİT', 0, :YAZDIR)"));
        // Six inserts for five marked notes: index 2 is the unmarked extra, so index i takes
        // crowded[i] below 2 and crowded[i - 1] after, e.g. i = 3 takes crowded[2].
        for (int i = 0; i < crowded.size() + 1; ++i) {
            // One note in the middle stays unmarked.
            const bool mark = i != 2;
            const Note n = mark ? crowded[i < 2 ? i : i - 1] : Note{4444.44, QStringLiteral("TL")};
            note.setParameter(QStringLiteral("ID"), 5001 + i);
            // Each note falls due one month earlier than the one before.
            note.setParameter(QStringLiteral("VADE"), QDate(2027, 6, 30).addMonths(-i));
            note.setParameter(QStringLiteral("TUTAR"), n.amount);
            // An empty currency is bound as a NULL value.
            note.setParameter(QStringLiteral("PB"),
                              n.currency.isEmpty() ? QVariant() : QVariant(n.currency));
            note.setParameter(QStringLiteral("YAZDIR"),
                              mark ? QStringLiteral("True") : QStringLiteral("False"));
            note.execute();
        }
        // Skipping index 2 keeps the marked notes in crowded's order, so crowded itself is the
        // expected list.
        marked[kCrowdedFile] = crowded;
        {
            // The demo file's marked notes are read back in ID order after the amount update.
            fb::Statement s(&t,
                            QStringLiteral("SELECT TUTAR, PARA_BIRIMI FROM SENET_TUTAR WHERE "
                                           "SENET_BORCLU_ID = 1 AND YAZDIR = 'True' ORDER BY ID"));
            s.open();
            while (s.fetch())
                marked[kDemoFile].append({s.value(0).toDouble(), s.value(1).toString()});
        }
        t.commit();
        c.disconnect();
    }

    // Moves the borrower table to the note file, aborting the whole run if it is missing, then
    // loads the template into the report module and prepares it; each call re-prepares the same
    // report object.
    const PreparedReport &render(const QString &file, int noteFile)
    {
        if (!dm->Tbl_Senet_Borclu->locate(QStringLiteral("ID"), noteFile))
            qFatal("note file missing");
        prepareNotePrintWithTemplate(*rapor, sablonDir() + u'/' + file);
        return rapor->frxReport1.prepare();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The sample must be written before any data module connects to the company database.
        td = std::make_unique<test::TestData>();
        fillSample();
        // Five marked demo notes are what the three-to-a-sheet counts below rely on: three, then
        // two.
        QCOMPARE(marked[kDemoFile].size(), 5);
        firma = std::make_unique<TFrm_DataModule_Firma>();
        dm = std::make_unique<TFrm_DataModule>();
        ctx.firma = firma.get();
        ctx.data = dm.get();
        // The report module is built after the session's firma and data pointers are set.
        rapor = std::make_unique<TFrm_DataModule_Rapor>(ctx);
        firma->IBDatabase->setDatabaseName(td->registryPath());
        firma->IBDatabase->connect();
        firma->Tbl_Firmalar->open();
        dm->Database->setDatabaseName(td->companyPath());
        dm->Database->connect();
        for (Dataset *d : {dm->Tbl_Senet_Borclu, dm->Tbl_Senet_Tutar, dm->Tbl_Senet_Tahsilat,
                           dm->Tbl_Tanimlar, dm->Tbl_Senet_Ayar})
            d->open();
        dm->Tbl_Vadesi_Gelen->open();
        // Fixed clock for the contracts' date.
        rapor->frxReport1.setCurrentDateTime(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    }

    // Torn down in reverse order of creation, the report module first and the test databases last.
    void cleanupTestCase()
    {
        rapor.reset();
        dm.reset();
        firma.reset();
        td.reset();
    }

    // The folder holds exactly the templates of the note print menu.
    void everyLayoutHasItsTemplate()
    {
        QStringList expected;
        for (const NoteLayout &l : noteLayouts())
            expected.append(l.fileName);
        // Only .fr3 files count; comparing sorted lists catches both missing and extra templates.
        QStringList files = QDir(sablonDir()).entryList({QStringLiteral("*.fr3")}, QDir::Files);
        expected.sort();
        files.sort();
        QCOMPARE(files, expected);
    }

    void rendersEveryMarkedNote_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<int>("noteFile");
        for (const NoteLayout &l : noteLayouts()) {
            // Every layout runs against both the demo and the crowded note file, each row named
            // file/noteFile.
            for (int nf : {int(kDemoFile), int(kCrowdedFile)}) {
                QTest::addRow("%s/%d", qPrintable(l.fileName), nf) << l.fileName << l.foreign << nf;
            }
        }
    }

    // Loads without a warning; one amount memo per marked note, in creation order, with the
    // note's figures and, on the same sheet, its words; every memo's text fits its box, no
    // two runs of text and no text and picture overlap, and everything lies on the paper.
    void rendersEveryMarkedNote()
    {
        QFETCH(QString, file);
        QFETCH(bool, foreign);
        QFETCH(int, noteFile);
        const PreparedReport &r = render(file, noteFile);
        QVERIFY2(rapor->frxReport1.warnings().isEmpty(),
                 qPrintable(rapor->frxReport1.warnings().join(u'\n')));
        QVERIFY(!r.pages.empty());
        const QList<Note> &notes = marked[noteFile];
        // Sozlesme1.fr3 is the only template without per-note words; figures, totals and layout
        // are still checked for it.
        const bool perNoteWords = file != QLatin1String("Sozlesme1.fr3");

        int seen = 0;
        TextMeasurer measurer;
        for (int p = 0; p < int(r.pages.size()); ++p) {
            const PreparedPage &page = r.pages[p];
            const QStringList texts = reporttest::pageTexts(r, p);
            for (const PageItem *item : reporttest::itemsNamed(r, p, QStringLiteral("MemoTutar"))) {
                QVERIFY2(seen < notes.size(), "more notes printed than marked");
                const Note &n = notes[seen++];
                const QString figures = fmt::fixedText(n.amount, 2, true);
                // The lira/kuruş design prints the kuruş in a box of its own.
                const QString lira = figures.left(figures.indexOf(u','));
                // Only the text before the first comma must appear in the memo; with no comma,
                // indexOf returns -1 and left(-1) keeps the whole string.
                QVERIFY2(item->text.contains(lira), qPrintable(item->text + u" ≠ " + figures));
                if (perNoteWords) {
                    const QString words =
                        (foreign ? amountInWordsForeign(n.amount) : amountInWordsNational(n.amount))
                            .trimmed();
                    bool found = false;
                    for (const QString &t : texts)
                        found = found || t.contains(words);
                    QVERIFY2(found, qPrintable(QStringLiteral("%1: %2 yok").arg(figures, words)));
                    // On foreign layouts a note with a currency must show its words followed by a
                    // space and the currency code.
                    if (foreign && !n.currency.isEmpty())
                        QVERIFY2(texts.join(u' ').contains(words + u' ' + n.currency),
                                 qPrintable(words));
                }
            }

            // Where the total of the marked notes is written out, it is their sum in words.
            for (const PageItem *item :
                 reporttest::itemsNamed(r, p, QStringLiteral("MemoToplamYazi"))) {
                // Summed in whole cents with qRound64 so adding doubles cannot drift, e.g.
                // 987654.32 becomes 98765432.
                qint64 cents = 0;
                for (const Note &n : notes)
                    cents += qRound64(n.amount * 100);
                QVERIFY2(item->text.contains(amountInWordsNational(double(cents) / 100).trimmed()),
                         qPrintable(item->text));
            }

            std::vector<std::pair<QRectF, int>> boxes; // text runs and pictures, with their item
            for (int i = 0; i < int(page.items.size()); ++i) {
                const PageItem &item = page.items[i];
                const QString name = r.objectNames.value(item.object);
                const QRectF at = item.rect.normalized();
                // Half a unit of tolerance on every edge of the paper.
                QVERIFY2(at.left() > -0.5 && at.top() > -0.5 &&
                             at.right() < page.size.width() + 0.5 &&
                             at.bottom() < page.size.height() + 0.5,
                         qPrintable(QStringLiteral("%1 sayfanın dışında").arg(name)));
                if (item.kind == PageItem::Kind::Picture) {
                    // Pictures take part in the overlap check as their whole rect.
                    boxes.push_back({item.rect, i});
                    continue;
                }
                if (item.kind != PageItem::Kind::Memo)
                    continue;
                QVERIFY2(!item.overflow, qPrintable(QStringLiteral("sayfa %1, %2 taşıyor: %3")
                                                        .arg(p + 1)
                                                        .arg(name, item.text)));
                const QFontMetricsF &fm = measurer.metrics(r.styles, item.style);
                for (int k = 0; k < item.runs.size(); ++k) {
                    // Empty runs draw nothing and are left out.
                    if (item.runs[k].length > 0)
                        boxes.push_back({runRect(item, k, fm), i});
                }
            }
            for (size_t a = 0; a < boxes.size(); ++a) {
                for (size_t b = a + 1; b < boxes.size(); ++b) {
                    // Runs of the same item may touch one another, so only boxes of different
                    // items are compared.
                    if (boxes[a].second == boxes[b].second)
                        continue;
                    // Both rects shrink by half a unit on every side, so boxes that merely touch
                    // or overlap by less than one unit pass.
                    const QRectF both =
                        boxes[a]
                            .first.adjusted(0.5, 0.5, -0.5, -0.5)
                            .intersected(boxes[b].first.adjusted(0.5, 0.5, -0.5, -0.5));
                    QVERIFY2(both.isEmpty(),
                             qPrintable(QStringLiteral("sayfa %1: \"%2\" ile \"%3\" üst üste")
                                            .arg(p + 1)
                                            .arg(page.items[boxes[a].second].text,
                                                 page.items[boxes[b].second].text)));
                }
            }
        }
        // Every marked note must have been printed, none more than once.
        QCOMPARE(seen, int(notes.size()));
    }

    // The plain A4 note: one sheet per marked note, each with that note's amount in words.
    void senetA4PrintsEachNoteInWords()
    {
        const PreparedReport &r = render(QStringLiteral("Senet_A4.fr3"), kDemoFile);
        const QList<Note> &notes = marked[kDemoFile];
        // One sheet per marked demo note, in the same order.
        QCOMPARE(int(r.pages.size()), int(notes.size()));
        for (int p = 0; p < int(r.pages.size()); ++p) {
            const QString text = reporttest::pageTexts(r, p).join(u'\n');
            QVERIFY2(text.contains(amountInWordsNational(notes[p].amount).trimmed()),
                     qPrintable(text));
            for (int q = 0; q < int(notes.size()); ++q) {
                // A note with the same amount has identical words, so only notes with a different
                // amount must be absent.
                if (q != p && notes[q].amount != notes[p].amount)
                    QVERIFY(!text.contains(amountInWordsNational(notes[q].amount).trimmed()));
            }
        }
    }

    // Three notes to a sheet on the "Üçlü" and pre-printed layouts.
    void threeNotesToASheet_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *f : {"Senet_A4_3lu.fr3", "Senet_A4_3lu_Resimli.fr3", "Senet_Matbu.fr3",
                              "Senet_Matbu_Doviz.fr3"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    void threeNotesToASheet()
    {
        QFETCH(QString, file);
        const PreparedReport &r = render(file, kDemoFile);
        // Five marked notes at three to a sheet give two pages holding 3 and 2 amount memos.
        QCOMPARE(int(r.pages.size()), 2);
        QCOMPARE(reporttest::itemsNamed(r, 0, QStringLiteral("MemoTutar")).size(), 3);
        QCOMPARE(reporttest::itemsNamed(r, 1, QStringLiteral("MemoTutar")).size(), 2);
    }

    // The pictured layouts carry the logo of the note print settings on every note.
    void picturedLayoutsShowTheLogo_data()
    {
        QTest::addColumn<QString>("file");
        for (const NoteLayout &l : noteLayouts()) {
            if (l.fileName.contains(QLatin1String("Resimli")))
                QTest::newRow(qPrintable(l.fileName)) << l.fileName;
        }
    }
    void picturedLayoutsShowTheLogo()
    {
        QFETCH(QString, file);
        const PreparedReport &r = render(file, kDemoFile);
        int pictures = 0;
        for (const PreparedPage &page : r.pages) {
            for (const PageItem &item : page.items) {
                if (item.kind == PageItem::Kind::Picture) {
                    QVERIFY(item.image >= 0);
                    // Taller than twice its width, matching the logo's portrait proportions.
                    QVERIFY(item.rect.height() > 2 * item.rect.width());
                    ++pictures;
                }
            }
        }
        // One picture per marked demo note across all pages.
        QCOMPARE(pictures, int(marked[kDemoFile].size()));
    }

    // Without a note print settings row (a company whose settings were never saved) every
    // template still prints, naming the company as payee.
    void printsWithoutNoteSettings()
    {
        Dataset *ayar = dm->Tbl_Senet_Ayar;
        // Deletes every settings row inside the dataset's open transaction; the rollback below
        // brings them back for the other tests.
        while (!ayar->isEmpty())
            ayar->remove();
        for (const NoteLayout &l : noteLayouts()) {
            const PreparedReport &r = render(l.fileName, kDemoFile);
            QVERIFY2(!r.pages.empty(), qPrintable(l.fileName));
            if (l.fileName.startsWith(QLatin1String("Senet_A4"))) {
                const QString text = reporttest::pageTexts(r, 0).join(u'\n');
                QVERIFY2(text.contains(QStringLiteral("Sayın Deneme veyahut emrühavale yukarıda")),
                         qPrintable(text));
            }
        }
        // rollbackRetaining undoes the deletes while keeping the transaction open, and fullRefresh
        // reloads the restored rows.
        ayar->transaction()->rollbackRetaining();
        ayar->fullRefresh();
        QVERIFY(!ayar->isEmpty());
    }
};

QTEST_MAIN(TestTemplates)
#include "test_templates.moc"
