// The instalment plan window on a real company database: its inputs and preview, and "Kaydet"
// writing notes, the down payment and the remarks into the current note file, uncommitted.
#include "data/DataModul.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/transaction.h"
#include "notefiles/TaksitGirisi.h"
#include "platform/services.h"
#include "tests/support/testdb.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

using namespace ks;

// Each test slot gets a fresh company database and data module from init, and cleanup tears them
// down again, so rows written by one test never reach the next; ctx hands the window both the
// services and the open module.
class TestTaksitGirisi : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestData> td;
    // The module's Transaction carries all the work the window does, so anything the window writes
    // stays uncommitted there until the test or the note file commits it.
    std::unique_ptr<TFrm_DataModule> dm;
    Services services;
    // Messages the window raises go through these services, which ScriptedMessages takes over in
    // the tests that check warning texts.
    Session ctx{.services = &services};

    // Rows of a query on the module's own transaction (sees uncommitted work), one text each.
    QStringList rows(const QString &sql, fb::Transaction *t = nullptr)
    {
        // Falls back to the module's own transaction when none is given, so pending writes are
        // counted; only the first column of each row is kept, as text.
        Dataset d(QStringLiteral("d"), t ? t : dm->Transaction);
        d.setSelectSql(sql);
        d.open();
        QStringList out;
        for (d.first(); !d.eof(); d.next())
            out << d.value(0).toString();
        return out;
    }
    // Reads through a second connection to the same company file with its own transaction, so work
    // still pending on the module's transaction does not show up in its counts.
    QStringList committed(const QString &sql)
    {
        fb::Connection other(QStringLiteral("other"));
        other.setDatabaseName(td->companyPath());
        other.connect();
        fb::Transaction t(QStringLiteral("t"), &other);
        return rows(sql, &t);
    }

    // After post the new row stays current in Tbl_Senet_Borclu, which makes it the note file the
    // window writes to; the ID is read only after post, once the row has been stored.
    qint64 addNoteFile(const QString &debtor)
    {
        Dataset *files = dm->Tbl_Senet_Borclu;
        files->append();
        files->setValue(QStringLiteral("BORCLU"), debtor);
        files->post();
        return files->value(QStringLiteral("ID")).toLongLong();
    }

    // Selecting all and deleting first makes the text replace the field the way typing would, so
    // Amount's "0,00 " becomes "1000"; an empty text just clears the field.
    void fill(TFrm_Taksit_Giris &w, PlanInput input, const QString &text)
    {
        QLineEdit *e = w.editor(input);
        e->selectAll();
        e->del();
        e->insert(text);
    }

    // Finds the button by its object name and gives null when no child has that name, so a renamed
    // button fails at the next use.
    QPushButton *button(QWidget &w, const char *name)
    {
        return w.findChild<QPushButton *>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    // Runs before every test slot; ctx.data is set only after the three note tables are open, so
    // each window built in a test sees an open module.
    void init()
    {
        td = std::make_unique<test::TestData>();
        dm = std::make_unique<TFrm_DataModule>();
        dm->Database->setDatabaseName(td->companyPath());
        dm->Database->setPassword(QStringLiteral("quillbank"));
        dm->Database->connect();
        for (Dataset *d : {dm->Tbl_Senet_Borclu, dm->Tbl_Senet_Tutar, dm->Tbl_Senet_Tahsilat})
            d->open();
        ctx.data = dm.get();
    }
    // The module goes before the test data, so its connection is dropped before the database it
    // points at.
    void cleanup()
    {
        dm.reset();
        td.reset();
    }

    // The trailing spaces in "0,00 ", "30 " and "0 " are part of the displayed text, and the day
    // of the month starts empty.
    void opensWithDefaults()
    {
        TFrm_Taksit_Giris w(ctx);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Sıralı Senet "));
        QCOMPARE(w.size(), QSize(512, 474));
        QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
        const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        QCOMPARE(w.editor(PlanInput::IssueDate)->text(), today);
        QCOMPARE(w.editor(PlanInput::StartDate)->text(), today);
        QCOMPARE(w.editor(PlanInput::Amount)->text(), QStringLiteral("0,00 "));
        QCOMPARE(w.editor(PlanInput::DayOfMonth)->text(), QString());
        QCOMPARE(w.editor(PlanInput::Interval)->text(), QStringLiteral("30 "));
        QCOMPARE(w.editor(PlanInput::Count)->text(), QStringLiteral("0 "));
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("cxVerticalGrid1EditorRow5"))->text(),
                 QStringLiteral("TL"));
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("cxVerticalGrid1EditorRow4"))->text(),
                 QStringLiteral("TAKSİTLENDİRME"));
        // Row captions in their order, each beside its editor.
        QStringList captions;
        // The names are listed in display order, not in number order: Row5 (currency) comes before
        // Row4 (remarks), and Row7 before Row6. A caption is found only through a label whose
        // buddy is that editor, so a row without one shortens the list and the comparison fails.
        for (const char *row :
             {"cxVerticalGrid1EditorRow1", "cxVerticalGrid1EditorRow2", "cxVerticalGrid1EditorRow3",
              "cxVerticalGrid1EditorRow5", "cxVerticalGrid1EditorRow4", "cxVerticalGrid1EditorRow7",
              "cxVerticalGrid1EditorRow6", "cxVerticalGrid1EditorRow8",
              "cxVerticalGrid1EditorRow9"}) {
            QLineEdit *e = w.findChild<QLineEdit *>(QString::fromLatin1(row));
            QVERIFY2(e, row);
            for (QLabel *l : w.findChildren<QLabel *>())
                if (l->buddy() == e)
                    captions << l->text();
        }
        QCOMPARE(captions, (QStringList{"Düzenleme Tarihi", "İşlem Tutarı", "Peşinat", "Para Birim",
                                        "Açıklama", "Vade Başlangıç Tarihi", "Her ayın",
                                        "Vade Aralığı", "Senet Adedi"}));
        auto *list = w.findChild<QTreeWidget *>(QStringLiteral("cxTreeList1"));
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("Vade Tarihi"));
        QCOMPARE(list->headerItem()->text(1), QStringLiteral("Senet Tutarı"));
        QCOMPARE(list->topLevelItemCount(), 0);
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("footerCount"))->text(),
                 QStringLiteral("Senet Sayısı : 0"));
        QVERIFY(button(w, "cxButton1")->font().bold());
        QCOMPARE(button(w, "cxButton1")->text(), QStringLiteral("Senet Oluştur"));
        QCOMPARE(button(w, "cxButton2")->text(), QStringLiteral("Kaydet"));
        QCOMPARE(button(w, "cxButton3")->text(), QStringLiteral("Vazgeç"));
    }

    // "Senet Oluştur" fills the preview; a stopped generation leaves the preview as it was.
    void previewAndChecks()
    {
        // Captures each message with its caption and icon instead of showing a dialog, so the
        // clicks below do not block.
        ScriptedMessages msgs(services);
        TFrm_Taksit_Giris w(ctx);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QPushButton *create = button(w, "cxButton1");

        // An amount with the count still at "0 " stops at the count check, which puts focus back
        // on the count editor.
        fill(w, PlanInput::Amount, QStringLiteral("1000"));
        QTest::mouseClick(create, Qt::LeftButton);
        QCOMPARE(msgs.texts(), QStringList{"Senet adedi giriniz."});
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("Uyarı"));
        QCOMPARE(msgs.shown()[0].icon, Messages::Warning);
        QCOMPARE(QApplication::focusWidget(), w.editor(PlanInput::Count));

        // Worked case: 1000 over 6 gives 166,67 for the first five notes and 166,65 for the last
        // (1000,00 minus 833,35). With the default 30-day interval, 31.01.2024 plus 30 days is
        // 01.03.2024 because 2024 has 29 February.
        fill(w, PlanInput::Count, QStringLiteral("6"));
        fill(w, PlanInput::StartDate, QStringLiteral("31.01.2024"));
        QTest::mouseClick(create, Qt::LeftButton);
        auto *list = w.findChild<QTreeWidget *>(QStringLiteral("cxTreeList1"));
        QCOMPARE(list->topLevelItemCount(), 6);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("31.01.2024"));
        QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("01.03.2024"));
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("166,67 "));
        QCOMPARE(list->topLevelItem(5)->text(1), QStringLiteral("166,65 "));
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("footerCount"))->text(),
                 QStringLiteral("Senet Sayısı : 6"));
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("footerSum"))->text(),
                 QStringLiteral("1.000,00"));
        // The typed amount now shows in its format.
        QCOMPARE(w.editor(PlanInput::Amount)->text(), QStringLiteral("1.000,00 "));

        // A bad day of the month: a message, focus there, the preview kept.
        msgs.clear();
        // 32 is outside 1 to 31, so generation stops and the six preview rows from the previous
        // run stay.
        fill(w, PlanInput::DayOfMonth, QStringLiteral("32"));
        QTest::mouseClick(create, Qt::LeftButton);
        QCOMPARE(msgs.shown().size(), 1);
        QVERIFY(msgs.shown()[0].text.startsWith(QStringLiteral("\"Her ayın\"")));
        QCOMPARE(QApplication::focusWidget(), w.editor(PlanInput::DayOfMonth));
        QCOMPARE(list->topLevelItemCount(), 6);

        // An amount of 0 stops without a word, the preview kept.
        msgs.clear();
        // The day is cleared first so that only the zero amount stops the run; this stop shows no
        // message.
        fill(w, PlanInput::DayOfMonth, QString());
        fill(w, PlanInput::Amount, QStringLiteral("0"));
        QTest::mouseClick(create, Qt::LeftButton);
        QCOMPARE(msgs.shown().size(), 0);
        QCOMPARE(list->topLevelItemCount(), 6);
    }

    // Enter walks down the rows and from the last one to "Senet Oluştur".
    void enterMovesDown()
    {
        // Return and Enter both move focus one row down, and from the last row (count) to "Senet
        // Oluştur".
        TFrm_Taksit_Giris w(ctx);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.editor(PlanInput::IssueDate)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w.editor(PlanInput::Amount));
        w.editor(PlanInput::Count)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), button(w, "cxButton1"));
        // Clicking into a row selects its value: what is typed replaces "0 ".
        QTest::mouseClick(w.editor(PlanInput::Count), Qt::LeftButton);
        // Lets the click's selection take effect before typing, so "6" replaces "0 " instead of
        // being added to it.
        QCoreApplication::processEvents();
        QTest::keyClicks(w.editor(PlanInput::Count), QStringLiteral("6"));
        QCOMPARE(w.editor(PlanInput::Count)->text(), QStringLiteral("6"));
    }

    // "Kaydet": the down payment as a paid note with its collection, the notes with their
    // remarks, exact amounts, all on the current note file and none committed.
    void saveWritesThePlan()
    {
        // A second debtor goes in first so the test shows the notes land on the current file
        // rather than the first one. commitRetaining makes both file rows permanent, so the later
        // committed counts of zero can only refer to the window's own writes.
        addNoteFile(QStringLiteral("Başka Borçlu"));
        const qint64 owner = addNoteFile(QStringLiteral("Ayşe Yılmaz"));
        dm->Transaction->commitRetaining();
        QCOMPARE(dm->Tbl_Senet_Borclu->value(QStringLiteral("ID")).toLongLong(), owner);

        TFrm_Taksit_Giris w(ctx);
        w.show();
        // Worked case: 1.200,00 minus a 200 down payment leaves 1000 over 3 notes, i.e. 333,33,
        // 333,33 and 333,34. The first note falls on the start date, 15.01; day 31 then gives
        // 29.02.2024 (the month's last day) and 31.03.2024.
        fill(w, PlanInput::IssueDate, QStringLiteral("10.01.2024"));
        fill(w, PlanInput::Amount, QStringLiteral("1.200,00"));
        fill(w, PlanInput::DownPayment, QStringLiteral("200"));
        fill(w, PlanInput::StartDate, QStringLiteral("15.01.2024"));
        fill(w, PlanInput::DayOfMonth, QStringLiteral("31"));
        fill(w, PlanInput::Count, QStringLiteral("3"));
        auto *currency = w.findChild<QLineEdit *>(QStringLiteral("cxVerticalGrid1EditorRow5"));
        // The currency row is not one of the PlanInput editors, so its text is set directly.
        currency->setText(QStringLiteral("USD"));
        QTest::mouseClick(button(w, "cxButton2"), Qt::LeftButton);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.isVisible());

        // Restricting to the owner's ID keeps rows from other files out of these results; the
        // order by ID gives the down payment first, then the notes in sequence.
        const QString where = QStringLiteral(" where SENET_BORCLU_ID = %1 order by ID").arg(owner);
        QCOMPARE(rows(QStringLiteral("select TARIH || '|' || TUTAR || '|' || PARA_BIRIMI || '|' || "
                                     "NOTLAR from SENET_TAHSILAT") +
                      where),
                 QStringList{"2024-01-10|200.00|USD|PEŞİNAT"});
        // The down payment is stored as a note dated on the issue date, marked paid (ODENDI 1) and
        // not printed (YAZDIR False), alongside its matching collection row; each instalment is
        // unpaid and printed.
        QCOMPARE(rows(QStringLiteral("select VADE_TARIHI || '|' || KAYIT_TARIHI || '|' || TUTAR || "
                                     "'|' || PARA_BIRIMI || '|' || NOTLAR || '|' || ODENDI || '|' "
                                     "|| YAZDIR from SENET_TUTAR") +
                      where),
                 (QStringList{"2024-01-10|2024-01-10|200.00|USD|PEŞİNAT|1|False",
                              "2024-01-15|2024-01-10|333.33|USD|TAKSİTLER: 1.TAKSİT|0|True",
                              "2024-02-29|2024-01-10|333.33|USD|TAKSİTLER: 2.TAKSİT|0|True",
                              "2024-03-31|2024-01-10|333.34|USD|TAKSİTLER: 3.TAKSİT|0|True"}));
        // No note may be written on the other debtor's file.
        QCOMPARE(rows(QStringLiteral("select count(*) from SENET_TUTAR where SENET_BORCLU_ID <> %1")
                          .arg(owner)),
                 QStringList{"0"});
        // Notes minus collections is what is still owed: 1.000,00.
        QCOMPARE(rows(QStringLiteral("select cast(((select sum(TUTAR) from SENET_TUTAR) - (select "
                                     "sum(TUTAR) from SENET_TAHSILAT)) * 100 as bigint) from "
                                     "RDB$DATABASE")),
                 QStringList{"100000"});
        // The notes grid shows them; nothing is committed until the note file is saved.
        QCOMPARE(dm->Tbl_Senet_Tutar->recordCount(), 4);
        QCOMPARE(committed(QStringLiteral("select count(*) from SENET_TUTAR")), QStringList{"0"});
        QCOMPARE(committed(QStringLiteral("select count(*) from SENET_TAHSILAT")),
                 QStringList{"0"});
    }

    // Exact to the kuruş in the database: 1000 over 3 sums to 1000,00 exactly.
    void amountsExactInTheDatabase()
    {
        // Builds and writes the plan without the window, using only a debtor and no down payment,
        // so no collection row is expected.
        addNoteFile(QStringLiteral("Ayşe"));
        PlanParameters p;
        p.amountKurus = 100000;
        p.start = QDate(2024, 1, 1);
        p.count = 3;
        PlanSave plan;
        plan.issueDate = QDate(2024, 1, 1);
        plan.currency = QStringLiteral("TL");
        plan.notes = buildPlan(p);
        // buildPlan splits 100000 kuruş into 33333, 33333 and 33334, with the remainder on the
        // last note; the cast back to kuruş checks that the stored sum is exactly 1000,00.
        writeInstalmentPlan(*dm, plan);
        QCOMPARE(rows(QStringLiteral("select cast(sum(TUTAR) * 100 as bigint) from SENET_TUTAR")),
                 QStringList{"100000"});
        QCOMPARE(rows(QStringLiteral("select count(*) from SENET_TAHSILAT")), QStringList{"0"});
        QList<qint64> cents;
        Dataset *notes = dm->Tbl_Senet_Tutar;
        for (notes->first(); !notes->eof(); notes->next())
            cents << notes->fieldByName(QStringLiteral("TUTAR")).asCents();
        QCOMPARE(cents, (QList<qint64>{33333, 33333, 33334}));
    }

    // "Kaydet" writes nothing when its generation stops, and nothing without a note file.
    void saveWritesNothing_data()
    {
        // Each row gives a count and day that stop "Kaydet", or a valid plan with no note file,
        // together with the one message expected.
        QTest::addColumn<bool>("withNoteFile");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("message");
        QTest::newRow("count 0") << true << "0"
                                 << ""
                                 << "Senet adedi giriniz.";
        // "2,5" is read as a number but is not whole, so its message differs from the count-0
        // case.
        QTest::newRow("fractional count") << true << "2,5"
                                          << ""
                                          << "Senet adedi tam sayı olmalıdır.";
        QTest::newRow("day out of range")
            << true << "3"
            << "0"
            << "\"Her ayın\" alanına 1 ile 31 arasında bir gün giriniz ya da alanı boş bırakınız.";
        // Count and day are valid here, so only the missing debtor record stops the save.
        QTest::newRow("no note file")
            << false << "3"
            << ""
            << "Senetlerin ekleneceği bir borçlu kaydı yok. Önce \"Kayıt Ekle\" ile bir borçlu "
               "kaydı oluşturunuz.";
    }
    void saveWritesNothing()
    {
        QFETCH(bool, withNoteFile);
        QFETCH(QString, count);
        QFETCH(QString, day);
        QFETCH(QString, message);
        if (withNoteFile)
            addNoteFile(QStringLiteral("Ayşe"));
        ScriptedMessages msgs(services);
        TFrm_Taksit_Giris w(ctx);
        w.show();
        fill(w, PlanInput::Amount, QStringLiteral("1000"));
        fill(w, PlanInput::DownPayment, QStringLiteral("100"));
        // A first generation that succeeds, so the preview holds rows.
        fill(w, PlanInput::Count, QStringLiteral("2"));
        // A successful first run fills the preview, so a later stop cannot leave the window with
        // nothing to save by chance.
        QVERIFY(w.generate());
        fill(w, PlanInput::Count, count);
        fill(w, PlanInput::DayOfMonth, day);
        QTest::mouseClick(button(w, "cxButton2"), Qt::LeftButton);
        QCOMPARE(msgs.texts(), QStringList{message});
        // A stopped save leaves the window open, and the counts go through the module's
        // transaction, so even uncommitted writes would show.
        QVERIFY(w.isVisible());
        QCOMPARE(rows(QStringLiteral("select count(*) from SENET_TUTAR")), QStringList{"0"});
        QCOMPARE(rows(QStringLiteral("select count(*) from SENET_TAHSILAT")), QStringList{"0"});
    }

    // "Vazgeç" rejects and hides the window, and writes nothing even though a plan has already
    // been generated.
    void cancelWritesNothing()
    {
        addNoteFile(QStringLiteral("Ayşe"));
        TFrm_Taksit_Giris w(ctx);
        w.show();
        fill(w, PlanInput::Amount, QStringLiteral("1000"));
        fill(w, PlanInput::Count, QStringLiteral("4"));
        QVERIFY(w.generate());
        QTest::mouseClick(button(w, "cxButton3"), Qt::LeftButton);
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QVERIFY(!w.isVisible());
        QCOMPARE(rows(QStringLiteral("select count(*) from SENET_TUTAR")), QStringList{"0"});
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in this source
// file.
QTEST_MAIN(TestTaksitGirisi)
#include "test_taksitgirisi.moc"
