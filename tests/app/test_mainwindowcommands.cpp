// The commands attached to the main window from other parts: note printing from the
// "Senet Yazdır" menu into the preview, and the debtor register opened from the note file.
#include "admin/cari_kart.h"
#include "app/appcontext.h"
#include "app/mainwindowcommands.h"
#include "app/reportmenu.h"
#include "reports/DtModulRapor.h"
#include "reports/TanimliRapor.h"
#include "reports/amountwords.h"
#include "reports/noteprint.h"
#include "reports/reportcommands.h"
#include "reports/reportpreview.h"
#include "tests/notefiles/test_notefile_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>
#include <optional>

using namespace ks;

// Every slot opens the main window from the fixture and, in most slots, connects the commands
// through an AppContext built in init.
class TestMainWindowCommands : public QObject
{
    Q_OBJECT
    test::MainWindowFixture f;
    std::unique_ptr<TFrm_DataModule_Rapor> rapor;
    std::optional<AppContext> app;

    // Runs `check` on the next modal window of type W, then closes it.
    template <typename W> void whenModal(std::function<void(W *)> check)
    {
        // A failed QVERIFY2 here returns only from the lambda, but the test is still marked as
        // failed.
        QTimer::singleShot(0, this, [check] {
            auto *w = qobject_cast<W *>(QApplication::activeModalWidget());
            QVERIFY2(w, "the expected window did not open");
            check(w);
            // `check` may already have closed the window, for example by printing or selecting a
            // card, so reject is called only when it is still shown.
            if (w->isVisible())
                w->reject();
        });
    }

private Q_SLOTS:
    void init()
    {
        f.setUp();
        rapor = std::make_unique<TFrm_DataModule_Rapor>(f.ctx);
        app.emplace(AppContext{f.ctx, *rapor});
        // Only Senet_A4.fr3 is put in Rapor/Sablon, so the layout whose template is another file
        // finds nothing there.
        QDir(f.program->path()).mkpath(QStringLiteral("Rapor/Sablon"));
        QVERIFY(
            QFile::copy(test::sourceDir() + QStringLiteral("/install/Rapor/Sablon/Senet_A4.fr3"),
                        f.program->path() + QStringLiteral("/Rapor/Sablon/Senet_A4.fr3")));
    }
    void cleanup()
    {
        f.w.reset();
        app.reset();
        rapor.reset();
        f.tearDown();
    }

    void everyLayoutIsEnabledAndPrintsTheMarkedNotes()
    {
        // Two notes give one page each, so the preview shows 2 pages.
        f.seedNoteFile(QStringLiteral("Gülay Şençalar"), {1250.75, 99.5});
        TFRMANAFORM &w = f.open();
        connectMainWindowCommands(w, *app);
        // Every layout's menu action must exist and be enabled once the commands are connected.
        for (const NoteLayout &l : noteLayouts())
            QVERIFY2(w.action(l.objectName) && w.action(l.objectName)->isEnabled(),
                     qPrintable(l.objectName));
        int pages = -1;
        whenModal<ReportPreview>([&](ReportPreview *p) { pages = p->pageCount(); });
        w.action(QStringLiteral("dxBarButton11"))->trigger();
        QCOMPARE(pages, 2);
        QVERIFY(f.msgs->shown().isEmpty());
        // The words of each note are on its sheet.
        QStringList all;
        for (const auto &page : rapor->frxReport1.prepared().pages)
            for (const auto &item : page.items)
                all << item.text;
        const QString text = all.join(u' ');
        // 1250.75 is written as 1250 lira and 75 kuruş in capital Turkish words.
        QVERIFY(text.contains(QStringLiteral("BİNİKİYÜZELLİ.TL / YETMİŞBEŞ.Kr")));
        QVERIFY(text.contains(QStringLiteral("DOKSANDOKUZ.TL / ELLİ.Kr")));
        // A layout whose template is missing opens an empty preview without a message.
        whenModal<ReportPreview>([&](ReportPreview *p) { pages = p->pageCount(); });
        w.action(QStringLiteral("dxBarButton45"))->trigger();
        // At most one page counts as the empty preview.
        QVERIFY(pages <= 1);
        QVERIFY(f.msgs->shown().isEmpty());
    }

    // With no note of the note file marked for printing, a layout says so and opens no
    // preview (no blank page); ticking a note prints it.
    void printingWithNoNoteMarkedSaysSo()
    {
        const qint64 id = f.seedNoteFile(QStringLiteral("İşaretsiz Borçlu"), {100, 200});
        // Clears the print mark on every note seeded so far; the second file, seeded after this,
        // keeps its mark.
        f.execCompany(QStringLiteral("UPDATE SENET_TUTAR SET YAZDIR = 'False'"));
        f.seedNoteFile(QStringLiteral("Başka Borçlu"), {300}); // marked, but not current
        TFRMANAFORM &w = f.open();
        connectMainWindowCommands(w, *app);
        // Makes the unmarked file current, so the marked note of the other file must not be
        // printed.
        QVERIFY(f.dm->Tbl_Senet_Borclu->locate(QStringLiteral("ID"), id));
        bool previewed = false;
        // A preview would block in its own modal loop, so the timer polls every 10 ms, notes any
        // preview and rejects it, which lets the test go on.
        QTimer guard;
        connect(&guard, &QTimer::timeout, this, [&] {
            if (auto *p = qobject_cast<ReportPreview *>(QApplication::activeModalWidget())) {
                previewed = true;
                p->reject();
            }
        });
        guard.start(10);
        for (const char *layout : {"dxBarButton11", "dxBarButton38", "dxBarButton45"}) {
            f.msgs->clear();
            w.action(QString::fromLatin1(layout))->trigger();
            // Each layout shows exactly one message, with this text, caption and kind.
            QCOMPARE(f.msgs->texts(), QStringList{kNoNoteMarked});
            QCOMPARE(f.msgs->texts().first(),
                     QStringLiteral("Yazdırılacak senet bulunamadı. Önce "
                                    "yazdırılacak senetleri işaretleyiniz."));
            QCOMPARE(f.msgs->shown().first().caption, QStringLiteral("Uyarı"));
            QCOMPARE(f.msgs->shown().first().kind, Messages::Kind::Warn);
        }
        // Gives the polling timer time to catch a preview that opened late.
        QTest::qWait(50);
        QVERIFY(!previewed);
        guard.stop();

        // One note ticked: the preview opens with its page.
        f.msgs->clear();
        // Finds the 200 note of the current file; the mark is stored as the text "True" and posted
        // before printing.
        QVERIFY(f.dm->Tbl_Senet_Tutar->locate(QStringLiteral("TUTAR"), 200.0));
        f.dm->Tbl_Senet_Tutar->edit();
        f.dm->Tbl_Senet_Tutar->setValue(QStringLiteral("YAZDIR"), QStringLiteral("True"));
        f.dm->Tbl_Senet_Tutar->post();
        int pages = -1;
        whenModal<ReportPreview>([&](ReportPreview *p) { pages = p->pageCount(); });
        w.action(QStringLiteral("dxBarButton11"))->trigger();
        QCOMPARE(pages, 1);
        QVERIFY(f.msgs->shown().isEmpty());
    }

    void reportMenuAndAdministrationAreAttached()
    {
        f.seedNoteFile(QStringLiteral("Rapor Borçlusu"), {100, 200}, {50});
        QDir(f.program->path()).mkpath(QStringLiteral("Rapor"));
        // Copies the two report templates that the payment plan and balance list reports read.
        for (const char *name : {"Odeme_Plani.fr3", "Bakiye_Listesi.fr3"})
            QVERIFY(QFile::copy(
                test::sourceDir() + QStringLiteral("/install/Rapor/") + QString::fromLatin1(name),
                f.program->path() + QStringLiteral("/Rapor/") + QString::fromLatin1(name)));
        TFRMANAFORM &w = f.open();
        connectMainWindowCommands(w, *app);
        // Each of these menu and bar actions must be enabled once the commands are connected.
        for (const char *name :
             {"dxBarButton41", "dxBarButton39", "dxBarButton53", "dxBarButton40", "dxBarButton54",
              "dxBarButton55", "dxBarButton44", "dxBarButton57", "dxBarButton69", "dxBarButton16",
              "dxBarButton17", "dxBarButton9", "dxBarButton65", "dxBarLargeButton6"})
            QVERIFY2(w.action(QString::fromLatin1(name))->isEnabled(), name);
        // "Ödeme Planı" and "Bakiye Listesi" from the menu reach the preview with their pages.
        for (const char *name : {"dxBarButton40", "dxBarButton69"}) {
            int pages = -1;
            whenModal<ReportPreview>([&](ReportPreview *p) { pages = p->pageCount(); });
            w.action(QString::fromLatin1(name))->trigger();
            QVERIFY2(pages >= 1, name);
        }
        QVERIFY(f.msgs->shown().isEmpty());
    }

    void everyCommandIdIsAttachedToItsComponent()
    {
        TFRMANAFORM &w = f.open();
        // Before connecting, no command id is attached to the window.
        for (CommandId id : allCommandIds())
            QVERIFY2(!w.hasCommand(id), qPrintable(componentName(id)));
        connectMainWindowCommands(w, *app);
        QStringList components;
        for (CommandId id : allCommandIds()) {
            const QString name = componentName(id);
            // No two ids may name the same component.
            QVERIFY2(!components.contains(name), qPrintable(name)); // one component, one id
            components << name;
            QVERIFY2(w.hasCommand(id), qPrintable(name));
            // Each id names a menu item or a button of the window.
            QObject *c = w.findChild<QObject *>(name);
            QVERIFY2(c, qPrintable(name));
            // Only actions are checked for being enabled; other components only have to exist.
            if (auto *a = qobject_cast<QAction *>(c))
                QVERIFY2(a->isEnabled(), qPrintable(name));
        }
        // Every layout and every report has its id.
        for (const NoteLayout &l : noteLayouts())
            QCOMPARE(componentName(*noteLayoutCommand(l.code)), l.objectName);
        for (const ReportMenuItem &r : reportMenuItems())
            QCOMPARE(componentName(reportCommandId(r.command)), r.objectName);
    }

    void aCommandWithoutItsComponentIsRefused()
    {
        TFRMANAFORM &w = f.open();
        // Registering a command for a component name the window does not have throws
        // std::logic_error and leaves no command behind.
        QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                 w.setListCommand(QStringLiteral("dxBarButton999"), [] {}));
        QVERIFY(!w.hasCommand(QStringLiteral("dxBarButton999")));
    }

    void dueNotesReportShowsTheDueTabFirst()
    {
        f.seedNoteFile(QStringLiteral("Vadesi Gelen"), {100});
        QDir(f.program->path()).mkpath(QStringLiteral("Rapor"));
        QVERIFY(
            QFile::copy(test::sourceDir() + QStringLiteral("/install/Rapor/Vadesi_Gelenler.fr3"),
                        f.program->path() + QStringLiteral("/Rapor/Vadesi_Gelenler.fr3")));
        TFRMANAFORM &w = f.open();
        connectMainWindowCommands(w, *app);
        // The window opens on the note-files tab.
        QCOMPARE(w.lowerPages()->currentIndex(), int(TFRMANAFORM::LowerPage::NoteFiles));
        int tabWhenShown = -1;
        whenModal<ReportPreview>(
            [&](ReportPreview *) { tabWhenShown = w.lowerPages()->currentIndex(); });
        w.runCommand(CommandId::DueNotesReport);
        QCOMPARE(tabWhenShown, int(TFRMANAFORM::LowerPage::DueNotes));
        QCOMPARE(w.lowerPages()->currentWidget()->objectName(), QStringLiteral("cxTabSheet5"));
        // The report is bound to the due-notes dataset.
        QCOMPARE(rapor->Fr_Vadesi_Gelen.dataset(), f.dm->Tbl_Vadesi_Gelen);
    }

    void templateChooserPrintsTheChosenTemplate()
    {
        f.seedNoteFile(QStringLiteral("Şablon Seçen"), {300});
        QDir(f.program->path()).mkpath(QStringLiteral("Rapor"));
        QVERIFY(QFile::copy(test::sourceDir() + QStringLiteral("/install/Rapor/Odeme_Plani.fr3"),
                            f.program->path() + QStringLiteral("/Rapor/Odeme_Plani.fr3")));
        TFRMANAFORM &w = f.open();
        connectMainWindowCommands(w, *app);
        // From "Senet Yazdır": the note templates, the first one selected; "Yazdır" prints the
        // marked notes like the layout's own menu entry does.
        QString folder, selected;
        int pages = -1;
        whenModal<TFRMTANIMLIRAPOR>([&](TFRMTANIMLIRAPOR *t) {
            folder = t->folder();
            selected = t->selectedFile();
            // Queued before printSelected, so it fires inside the preview's modal loop that
            // printing starts, reads the page count and closes the preview.
            QTimer::singleShot(0, this, [&] {
                if (auto *p = qobject_cast<ReportPreview *>(QApplication::activeModalWidget())) {
                    pages = p->pageCount();
                    p->reject();
                }
            });
            t->printSelected();
        });
        w.action(QStringLiteral("dxBarButton12"))->trigger();
        QCOMPARE(folder, f.program->path() + QStringLiteral("/Rapor/Sablon"));
        // Senet_A4.fr3 is the only file in Rapor/Sablon, so it is the first entry and is selected.
        QCOMPARE(selected, folder + QStringLiteral("/Senet_A4.fr3"));
        QCOMPARE(pages, 1);
        // From "Rapor": the report templates.
        int count = -1;
        whenModal<TFRMTANIMLIRAPOR>([&](TFRMTANIMLIRAPOR *t) {
            folder = t->folder();
            count = t->fileList()->count();
        });
        w.action(QStringLiteral("dxBarButton20"))->trigger();
        QCOMPARE(folder, f.program->path() + QStringLiteral("/Rapor"));
        // Rapor holds only Odeme_Plani.fr3 as a file beside the Sablon folder, and the list counts
        // 1 entry.
        QCOMPARE(count, 1);
        QVERIFY(f.msgs->shown().isEmpty());
    }

    void debtorRegisterTakeOverFromTheNoteFile()
    {
        // One register card with ID 1; the note file starts under a different name.
        f.execCompany(QStringLiteral(
            "INSERT INTO BORCLU (ID, BORCLU, TC_NO) VALUES (1, 'Kart Sahibi', '111')"));
        const qint64 id = f.seedNoteFile(QStringLiteral("Eski Ad"), {10});
        TFRMANAFORM &w = f.open();
        connectMainWindowCommands(w, *app);
        QVERIFY(w.hasCommand(QStringLiteral("cxButton1")));
        // The note file goes through changeNoteFile before the editor-row command runs.
        w.changeNoteFile();
        bool selectMode = false;
        whenModal<TFrm_Cari_Kart>([&](TFrm_Cari_Kart *r) {
            // The register is in select mode when its "<< Kayıt Seç" button (cxButton5) is shown.
            selectMode = r->findChild<QWidget *>(QStringLiteral("cxButton5")) &&
                         r->findChild<QWidget *>(QStringLiteral("cxButton5"))->isVisibleTo(r);
            // Selects the current card, the only one, ID 1.
            r->selectCard();
        });
        w.runCommand(QStringLiteral("cxDBVerticalGrid1DBEditorRow1"));
        QVERIFY(selectMode);
        QCOMPARE(f.dm->Tbl_Senet_Borclu->value(QStringLiteral("BORCLU")).toString(),
                 QStringLiteral("Kart Sahibi"));
        // The query reads the row from the database, so the card link must be saved there as well
        // as in the open dataset.
        QCOMPARE(
            f.committed(QStringLiteral("select borclu_id from senet_borclu where id = %1").arg(id))
                .toInt(),
            1);
        // "Borçlu Tanımla" opens the plain register, without "<< Kayıt Seç".
        whenModal<TFrm_Cari_Kart>([&](TFrm_Cari_Kart *r) {
            auto *b = r->findChild<QWidget *>(QStringLiteral("cxButton5"));
            selectMode = b && b->isVisibleTo(r);
        });
        w.runCommand(QStringLiteral("cxButton1"));
        QVERIFY(!selectMode);
    }
};

QTEST_MAIN(TestMainWindowCommands)
#include "test_mainwindowcommands.moc"
