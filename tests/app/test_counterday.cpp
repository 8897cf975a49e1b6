// A new user's day at the counter, through the real main window wired as the program wires
// it and driven by key presses and mouse clicks: a new note file, the debtor typed in, a plan
// of 12 notes with a down payment, save, a note paid, a collection, the balance, the remarks
// editor of the due window cancelled, the notes printed to PDF from the preview, and exit.
// The database is checked after every step.
#include "admin/backup.h"
#include "app/appcontext.h"
#include "app/mainwindowcommands.h"
#include "due/Notlar.h"
#include "due/Vadesi_Gelen.h"
#include "notefiles/TaksitGirisi.h"
#include "reports/DtModulRapor.h"
#include "reports/reportcommands.h"
#include "reports/reportpreview.h"
#include "tests/notefiles/test_notefile_fixture.h"
#include "widgets/datagrid.h"
#include "widgets/gridmodel.h"
#include "widgets/propertygrid.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <optional>

using namespace ks;

namespace {

const QString kDebtor = QStringLiteral("MERVE YILDIZ");
const QString kSaveQuestion =
    QStringLiteral("Yaptığınız değişiklikleri kaydetmek istiyor musunuz?");
const QString kExitQuestion = QStringLiteral("Programdan çıkmak istiyor musunuz?");
const QDate kToday(2026, 3, 2);

} // namespace

class TestCounterDay : public QObject
{
    Q_OBJECT
    test::MainWindowFixture f;
    std::unique_ptr<TFrm_DataModule_Rapor> rapor;
    std::optional<AppContext> app;
    std::unique_ptr<FixedClock> clock;
    QTemporaryDir out;

    // Runs `act` on the modal window of type W once it is up, from inside the event loop of
    // the command that opened it; `opened` tells afterwards whether it came.
    template <typename W>
    void whenModal(std::function<void(W *)> act, bool *opened, int tries = 300)
    {
        QTimer::singleShot(10, this, [this, act, opened, tries] {
            auto *w = qobject_cast<W *>(QApplication::activeModalWidget());
            if (!w || !w->isVisible()) {
                if (tries > 0)
                    whenModal<W>(act, opened, tries - 1);
                return;
            }
            *opened = true;
            act(w);
        });
    }

    QToolButton *toolButton(TFRMANAFORM &w, const char *action)
    {
        auto *bar = w.findChild<QToolBar *>(QStringLiteral("dxBarManager1Bar2"));
        return qobject_cast<QToolButton *>(
            bar->widgetForAction(w.action(QString::fromLatin1(action))));
    }

    // Clicks a toolbar button whose command pops its menu up, then the item of the menu.
    void chooseFromToolBar(TFRMANAFORM &w, const char *button, const char *menu, const char *item)
    {
        QTest::mouseClick(toolButton(w, button), Qt::LeftButton);
        auto *m = w.findChild<QMenu *>(QString::fromLatin1(menu));
        QTRY_VERIFY(m->isVisible());
        QAction *a = w.action(QString::fromLatin1(item));
        QVERIFY(m->actions().contains(a));
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
    }

    // A closed dialog hands the keyboard back to the main window, as the window manager does
    // on a desktop (the offscreen platform has none).
    static void backToMainWindow(TFRMANAFORM &w)
    {
        if (!w.isActiveWindow())
            w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

    // Clicks a line edit, selects what it holds and types over it.
    static void typeOver(QLineEdit *e, const QString &text)
    {
        QTest::mouseClick(e, Qt::LeftButton);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, text);
    }

    // Clicks the cell of a grid in a visible row and column.
    static void clickCell(DataGrid *g, int row, const QString &column)
    {
        QTableView *v = g->view();
        const QModelIndex idx = v->model()->index(row, g->columnIndex(column));
        v->scrollTo(idx);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(idx).center());
    }

    // What the shared transaction sees, its uncommitted work included.
    QVariant shared(const QString &sql) const
    {
        Dataset d(QStringLiteral("shared"), f.dm->Transaction);
        d.setSelectSql(sql);
        d.open();
        return d.isEmpty() ? QVariant() : d.value(0);
    }
    int sharedCount(const QString &tableAndWhere) const
    {
        return shared(QStringLiteral("select count(*) from ") + tableAndWhere).toInt();
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(out.isValid());
        f.setUp();
        clock = std::make_unique<FixedClock>(QDateTime(kToday, QTime(9, 30)));
        f.services.setClock(clock.get());
        rapor = std::make_unique<TFrm_DataModule_Rapor>(f.ctx);
        app.emplace(AppContext{f.ctx, *rapor});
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
        f.services.setClock(nullptr);
        clock.reset();
    }

    void aDayAtTheCounter()
    {
        TFRMANAFORM &w = f.open();
        connectMainWindowCommands(w, *app);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Dataset *noteFiles = f.dm->Tbl_Senet_Borclu;
        Dataset *notes = f.dm->Tbl_Senet_Tutar;
        Dataset *collections = f.dm->Tbl_Senet_Tahsilat;
        PropertyGrid *editor = w.noteFileEditor();

        // 1. "Kayıt Ekle": a new note file, written at once, not committed; the editor opens
        //    on "Borçlu Adı".
        QTest::mouseClick(toolButton(w, "dxBarLargeButton8"), Qt::LeftButton);
        QVERIFY(editor->isEditingEnabled());
        QCOMPARE(noteFiles->recordCount(), 1);
        const int file = noteFiles->value("ID").toInt();
        QCOMPARE(sharedCount("SENET_BORCLU"), 1);
        QCOMPARE(f.committedCount("SENET_BORCLU"), 0);
        auto *name = qobject_cast<QLineEdit *>(editor->editor(editor->rowOfField("BORCLU")));
        QVERIFY(name);
        QTRY_COMPARE(QApplication::focusWidget(), name);

        // 2. The debtor's name and telephone typed into the property grid.
        QTest::keyClicks(name, kDebtor);
        auto *phone = qobject_cast<QLineEdit *>(editor->editor(editor->rowOfField("TELEFON_1")));
        typeOver(phone, QStringLiteral("05321234567"));
        QCOMPARE(noteFiles->value("BORCLU").toString(), kDebtor);
        QCOMPARE(noteFiles->value("TELEFON_1").toString(), QStringLiteral("05321234567"));
        QCOMPARE(w.noteFileChanged(), 1);
        QCOMPARE(f.committedCount("SENET_BORCLU"), 0);

        // 3. A plan of 12.000,00 in 12 notes with 1.000,00 down, from "İşlemler".
        bool planOpened = false;
        whenModal<TFrm_Taksit_Giris>(
            [&](TFrm_Taksit_Giris *plan) {
                QVERIFY(QTest::qWaitForWindowActive(plan));
                QCOMPARE(plan->editor(PlanInput::IssueDate)->text(), QStringLiteral("02.03.2026"));
                typeOver(plan->editor(PlanInput::Amount), QStringLiteral("12000"));
                typeOver(plan->editor(PlanInput::DownPayment), QStringLiteral("1000"));
                typeOver(plan->editor(PlanInput::Count), QStringLiteral("12"));
                QTest::mouseClick(plan->findChild<QPushButton *>(QStringLiteral("cxButton2")),
                                  Qt::LeftButton); // "Kaydet"
            },
            &planOpened);
        chooseFromToolBar(w, "dxBarLargeButton4", "dxBarSubItem2", "dxBarButton6");
        QVERIFY(planOpened);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(notes->recordCount(), 13);
        const QString where = QStringLiteral("SENET_TUTAR where SENET_BORCLU_ID = %1").arg(file);
        QCOMPARE(sharedCount(where), 13);
        QCOMPARE(sharedCount(where + " and ODENDI = 0 and YAZDIR = 'True'"), 12);
        QCOMPARE(shared("select cast(sum(TUTAR) * 100 as bigint) from " + where).toLongLong(),
                 1200000);
        QCOMPARE(shared("select NOTLAR || '|' || TUTAR from SENET_TAHSILAT").toString(),
                 QStringLiteral("PEŞİNAT|1000.00"));
        QCOMPARE(f.committedCount("SENET_TUTAR"), 0);
        QCOMPARE(w.notesGrid()->footerText("cxGridDBBanded_tutar"), QStringLiteral("12.000,00"));
        QCOMPARE(w.collectionsGrid()->footerText("cxGrid1DBBandedTableView1_Tutar"),
                 QStringLiteral("1.000,00"));
        QCOMPARE(w.balanceText(), QStringLiteral("11.000,00"));
        QCOMPARE(w.noteFileChanged(), 1);

        // 4. "Kaydet" (F2): the note file, its notes and the down payment committed together.
        backToMainWindow(w);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_F2);
        QVERIFY(!editor->isEditingEnabled());
        QCOMPARE(w.noteFileChanged(), 0);
        QCOMPARE(f.committed(QStringLiteral("select BORCLU || '|' || TELEFON_1 from SENET_BORCLU"))
                     .toString(),
                 kDebtor + QStringLiteral("|05321234567"));
        QCOMPARE(f.committedCount(where), 13);
        QCOMPARE(f.committedCount("SENET_TAHSILAT"), 1);
        QCOMPARE(f.committed("select cast(sum(TUTAR) * 100 as bigint) from " + where).toLongLong(),
                 1200000);

        // The receipt and the warning letter print the same balance, and so does the list.
        QCOMPARE(rapor->frxReport1GetValue(QStringLiteral("ihtarname_bakiye"))->toDouble(),
                 11000.0);
        prepareBalanceList(*rapor);
        QVERIFY(f.dm->Tbl_Rapor1->locate(QStringLiteral("ID"), file));
        QCOMPARE(f.dm->Tbl_Rapor1->fieldByName(QStringLiteral("TBAKIYE")).asCents(),
                 qint64(1100000));
        closeReportQueries(*rapor);

        // 5. The second instalment paid: its row clicked, then "Ödendi".
        const int instalment2 = 2; // creation order: the down payment, then the instalments
        clickCell(w.notesGrid(), instalment2, QStringLiteral("cxGridDBBanded_vade_tarih"));
        QCOMPARE(notes->value("NOTLAR").toString(), QStringLiteral("TAKSİTLER: 2.TAKSİT"));
        const int paidNote = notes->value("ID").toInt();
        QTest::mouseClick(w.findChild<QToolButton *>(QStringLiteral("cxButton8")), Qt::LeftButton);
        const QString paidSql =
            QStringLiteral("select ODENDI from SENET_TUTAR where ID = %1").arg(paidNote);
        QCOMPARE(shared(paidSql).toInt(), 1);
        QCOMPARE(f.committed(paidSql).toInt(), 0);
        QCOMPARE(w.noteFileChanged(), 1);
        QCOMPARE(w.balanceText(), QStringLiteral("11.000,00")); // paid or not, a note counts

        // 6. A collection of 500,00: "Tahsilat Ekle", then the amount typed into its cell.
        QTest::mouseClick(w.findChild<QToolButton *>(QStringLiteral("cxButton6")), Qt::LeftButton);
        QCOMPARE(collections->recordCount(), 2);
        QTableView *cv = w.collectionsGrid()->view();
        QTRY_COMPARE(QApplication::focusWidget(), cv);
        QCOMPARE(cv->currentIndex().column(),
                 w.collectionsGrid()->columnIndex("cxGrid1DBBandedTableView1_Tutar"));
        QTest::keyClick(cv, Qt::Key_5);
        QWidget *cellEditor = QApplication::focusWidget();
        QVERIFY(cellEditor && cellEditor != cv);
        QTest::keyClicks(cellEditor, QStringLiteral("00"));
        QTest::keyClick(cellEditor, Qt::Key_Return);
        QTRY_COMPARE(w.balanceText(), QStringLiteral("10.500,00"));
        QCOMPARE(w.collectionsGrid()->footerText("cxGrid1DBBandedTableView1_Tutar"),
                 QStringLiteral("1.500,00"));
        QCOMPARE(sharedCount("SENET_TAHSILAT"), 2);
        QCOMPARE(shared("select cast(TUTAR * 100 as bigint) || '|' || TARIH from SENET_TAHSILAT "
                        "where ID = (select max(ID) from SENET_TAHSILAT)")
                     .toString(),
                 QStringLiteral("50000|2026-03-02"));
        QCOMPARE(f.committedCount("SENET_TAHSILAT"), 1);

        // 7. "Uyarılar": the first instalment is due today; its remarks editor is opened,
        //    typed into and cancelled with Escape. The unsaved paid mark and collection stay.
        bool dueOpened = false, remarksOpened = false;
        int dueRows = -1;
        QString dueDebtor;
        whenModal<TFrm_Vadesi_Gelen>(
            [&](TFrm_Vadesi_Gelen *due) {
                dueRows = f.dm->Tbl_Senet_Vade_Liste->recordCount();
                dueDebtor = f.dm->Tbl_Senet_Vade_Liste->value("BORCLU").toString();
                whenModal<TFrm_Notlar>(
                    [&](TFrm_Notlar *remarks) {
                        QVERIFY(QTest::qWaitForWindowActive(remarks));
                        QCOMPARE(remarks->editor()->toPlainText(),
                                 QStringLiteral("TAKSİTLER: 1.TAKSİT"));
                        QTest::keyClicks(remarks->editor(), QStringLiteral(" ARANMADI"));
                        QTest::keyClick(remarks->editor(), Qt::Key_Escape);
                    },
                    &remarksOpened);
                QTest::mouseClick(due->findChild<QPushButton *>(QStringLiteral("cxButton3")),
                                  Qt::LeftButton); // "Notları Düzenle"
                QTest::mouseClick(due->findChild<QPushButton *>(QStringLiteral("cxButton4")),
                                  Qt::LeftButton); // "&Kapat"
            },
            &dueOpened);
        QTest::mouseClick(toolButton(w, "dxBarLargeButton6"), Qt::LeftButton);
        QVERIFY(dueOpened);
        QVERIFY(remarksOpened);
        QCOMPARE(dueRows, 1);
        QCOMPARE(dueDebtor, kDebtor);
        const QString firstRemark =
            QStringLiteral(
                "select NOTLAR from SENET_TUTAR where SENET_BORCLU_ID = %1 and ODENDI = 0 "
                "and VADE_TARIHI = '2026-03-02'")
                .arg(file);
        QCOMPARE(shared(firstRemark).toString(), QStringLiteral("TAKSİTLER: 1.TAKSİT"));
        QCOMPARE(f.committed(firstRemark).toString(), QStringLiteral("TAKSİTLER: 1.TAKSİT"));
        QCOMPARE(shared(paidSql).toInt(), 1);
        QCOMPARE(sharedCount("SENET_TAHSILAT"), 2);
        QCOMPARE(f.committed(paidSql).toInt(), 0);
        QCOMPARE(f.committedCount("SENET_TAHSILAT"), 1);
        QCOMPARE(w.noteFileChanged(), 1);
        QCOMPARE(w.balanceText(), QStringLiteral("10.500,00"));

        // 8. "Senet Yazdır" → "Senet A4": the marked notes in the preview, saved as PDF.
        const QString pdf = out.filePath(QStringLiteral("senetler.pdf"));
        ScriptedFiles files(f.services);
        files.enqueue(pdf);
        bool previewOpened = false;
        int pages = -1;
        whenModal<ReportPreview>(
            [&](ReportPreview *p) {
                pages = p->pageCount();
                auto *bar = p->findChild<QToolBar *>(QStringLiteral("previewToolBar"));
                auto *save = p->findChild<QAction *>(QStringLiteral("previewPdf"));
                QTest::mouseClick(bar->widgetForAction(save), Qt::LeftButton);
                QTest::keyClick(p, Qt::Key_Escape);
            },
            &previewOpened);
        chooseFromToolBar(w, "dxBarLargeButton9", "dxBarSubItem3", "dxBarButton11");
        QVERIFY(previewOpened);
        QCOMPARE(pages, 12); // one sheet per marked note; the down payment is not marked
        QCOMPARE(files.requests().size(), 1);
        QVERIFY(QFile::exists(pdf));
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        QCOMPARE(text.exitCode(), 0);
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains(kDebtor), qPrintable(printed.left(400)));
        QCOMPARE(f.committedCount("SENET_TUTAR where YAZDIR = 'True'"), 12); // printing clears none

        // 9. "Programdan Çıkış": the pending paid mark and collection get the save question
        //    (Yes), the print marks are cleared, the backup window is offered and declined.
        f.msgs->enqueue(Messages::Yes);
        f.msgs->enqueue(Messages::Yes);
        bool backupOpened = false;
        whenModal<TFrm_Backup>(
            [&](TFrm_Backup *b) {
                QTest::mouseClick(b->findChild<QPushButton *>(QStringLiteral("cxButton1")),
                                  Qt::LeftButton); // "İptal"
            },
            &backupOpened);
        QTest::mouseClick(toolButton(w, "dxBarLargeButton5"), Qt::LeftButton);
        QVERIFY(backupOpened);
        QCOMPARE(f.msgs->texts(), (QStringList{kExitQuestion, kSaveQuestion}));
        QVERIFY(!w.isVisible());
        QVERIFY(!f.dm->Database->isConnected());
        QCOMPARE(f.committedCount("SENET_BORCLU"), 1);
        QCOMPARE(f.committedCount(where), 13);
        QCOMPARE(f.committedCount("SENET_TUTAR where YAZDIR = 'True'"), 0);
        QCOMPARE(f.committed(paidSql).toInt(), 1);
        QCOMPARE(f.committedCount("SENET_TAHSILAT"), 2);
        QCOMPARE(f.committed(firstRemark).toString(), QStringLiteral("TAKSİTLER: 1.TAKSİT"));
        QCOMPARE(f.committed(QStringLiteral("select cast(((select sum(TUTAR) from SENET_TUTAR) - "
                                            "(select sum(TUTAR) from SENET_TAHSILAT)) * 100 as "
                                            "bigint) from RDB$DATABASE"))
                     .toLongLong(),
                 1050000);
    }
};

QTEST_MAIN(TestCounterDay)
#include "test_counterday.moc"
