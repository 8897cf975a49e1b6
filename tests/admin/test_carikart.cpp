// The debtor register window on a real company database: its two modes, the commands on
// Transaction1, the take-over into the current note file and the import through its button.
#include "admin/cari_kart.h"
#include "admin/cariexcel.h"
#include "data/DataModul.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/transaction.h"
#include "platform/services.h"
#include "tests/support/testdb.h"
#include "tests/support/testservices.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>
#include <memory>

using namespace ks;

// Every test gets a fresh company database from init. Cards seeded through seedCards are
// committed, while the window's own work stays in Transaction1 until it is saved.
class TestCariKart : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestData> td;
    // Reset before td in cleanup, as in the import tests.
    std::unique_ptr<TFrm_DataModule> dm;
    Services services;
    Session ctx{.services = &services};

    // What another connection sees: only committed work.
    QStringList committed(const QString &sql)
    {
        // A separate connection, opened per call, sees only committed rows. The helper returns the
        // first column of each row as text.
        fb::Connection other(QStringLiteral("other"));
        other.setDatabaseName(td->companyPath());
        other.connect();
        fb::Transaction t(QStringLiteral("t"), &other);
        Dataset d(QStringLiteral("d"), &t);
        d.setSelectSql(sql);
        d.open();
        QStringList out;
        for (d.first(); !d.eof(); d.next())
            out << d.value(0).toString();
        return out;
    }
    QStringList committedNames()
    {
        // Ordered by ID, so names come back in the order they were added.
        return committed(QStringLiteral("select BORCLU from BORCLU order by ID"));
    }

    // Committed cards to start from.
    void seedCards(const QStringList &names)
    {
        // recordCount already counts the appended row, so the first card on an empty register gets
        // digit 1. That gives T.C. "12345678901" and telephone "0532 000 00 01", which
        // takeOverShowsUnsavedChange relies on. The two-line note checks that newlines survive the
        // take-over.
        Dataset *cards = dm->Tbl_Cari_Kart;
        cards->open();
        for (const QString &n : names) {
            cards->append();
            cards->setValue(QStringLiteral("BORCLU"), n);
            const QString digit = QString::number(cards->recordCount() % 10);
            cards->setValue(QStringLiteral("ADRES_1"), QString(n + QStringLiteral(" Sokağı 1")));
            cards->setValue(QStringLiteral("TC_NO"), QString(QStringLiteral("1234567890") + digit));
            cards->setValue(QStringLiteral("TELEFON_1"),
                            QString(QStringLiteral("0532 000 00 0") + digit));
            cards->setValue(QStringLiteral("NOTLAR"), QStringLiteral("çok satırlı\nnot"));
            cards->post();
        }
        // commitRetaining makes the seed visible to other connections while the register dataset
        // and Transaction1 stay open for the window.
        dm->Transaction1->commitRetaining();
    }

    // qFatal stops the run with the button's name instead of crashing later on a null pointer.
    QPushButton *button(QWidget &w, const char *name)
    {
        auto *b = w.findChild<QPushButton *>(QString::fromLatin1(name));
        if (!b)
            qFatal("no button %s", name);
        return b;
    }

    // Finds the column by its header text so a change in column order cannot read the wrong cell.
    // "<no column>" makes a comparison fail with a readable value.
    QString cell(TFrm_Cari_Kart &w, int row, const char *header)
    {
        QAbstractItemModel *m = w.grid()->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(header))
                return m->index(row, c).data().toString();
        return QStringLiteral("<no column>");
    }

private Q_SLOTS:
    void init()
    {
        td = std::make_unique<test::TestData>();
        dm = std::make_unique<TFrm_DataModule>();
        dm->Database->setDatabaseName(td->companyPath());
        dm->Database->setPassword(QStringLiteral("quillbank"));
        dm->Database->connect();
        ctx.data = dm.get();
    }
    void cleanup()
    {
        dm.reset();
        td.reset();
    }

    // Only Select mode shows "<< Kayıt Seç". Its caption is checked in both modes.
    void modes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("selectShown");
        QTest::newRow("Borçlu Tanımla") << int(CariKartMode::Define) << false;
        QTest::newRow("Borçlu Adı ellipsis") << int(CariKartMode::Select) << true;
    }
    void modes()
    {
        QFETCH(int, mode);
        QFETCH(bool, selectShown);
        seedCards({QStringLiteral("Ayşe"), QStringLiteral("Işıl")});
        // The dataset is closed first, so the isActive check below proves the window opens it
        // itself.
        dm->Tbl_Cari_Kart->close();
        TFrm_Cari_Kart w(ctx, CariKartMode(mode));
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Borçlu Tanımları"));
        QCOMPARE(!button(w, "cxButton5")->isHidden(), selectShown);
        QCOMPARE(button(w, "cxButton5")->text(), QStringLiteral("<< Kayıt Seç"));
        QVERIFY(dm->Tbl_Cari_Kart->isActive());
        QStringList captions;
        for (const char *b :
             {"cxButton3", "cxButton4", "cxButton6", "cxButton7", "cxButton1", "cxButton2"})
            captions << button(w, b)->text();
        QCOMPARE(captions, (QStringList{"Borçlu Ekle", "Borçlu Sil", "Tümünü Sil",
                                        "Excel'den Aktar", "Kaydet", "Vazgeç"}));
        // The grid: ID hidden, the columns in order, sorted by ID.
        QTableView *g = w.grid();
        QStringList headers;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (!g->isColumnHidden(c))
                headers << g->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers,
                 (QStringList{"Borçlu Adı", "T.C. No", "Adres", "Adres Devamı", "Vergi Dairesi",
                              "Vergi No", "Telefon No 1", "Telefon No 2", "Notlar"}));
        QCOMPARE(cell(w, 0, "Borçlu Adı"), QStringLiteral("Ayşe"));
        QCOMPARE(cell(w, 1, "Adres"), QStringLiteral("Işıl Sokağı 1"));
    }

    // Add, edit in place, then save or cancel: everything stays in Transaction1 until then.
    void addSaveAndCancel_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("Kaydet") << true;
        QTest::newRow("Vazgeç") << false;
    }
    void addSaveAndCancel()
    {
        QFETCH(bool, save);
        seedCards({QStringLiteral("Ayşe")});
        TFrm_Cari_Kart w(ctx, CariKartMode::Define);
        w.show();
        // Borçlu Ekle appends an empty card and posts it straight away. The count becomes 2 and
        // the grid moves to that card's name cell.
        QTest::mouseClick(button(w, "cxButton3"), Qt::LeftButton);
        Dataset *cards = dm->Tbl_Cari_Kart;
        QCOMPARE(cards->recordCount(), 2);
        QCOMPARE(cards->state(), Dataset::State::Browse); // posted at once, empty
        // The grid is on the new card's "Borçlu Adı".
        QTableView *g = w.grid();
        QCOMPARE(g->currentIndex().row(), 1);
        QCOMPARE(g->model()->headerData(g->currentIndex().column(), Qt::Horizontal).toString(),
                 QStringLiteral("Borçlu Adı"));
        // Editing through the grid's model puts the dataset into Edit. The other connection still
        // sees only Ayşe.
        QVERIFY(g->model()->setData(g->currentIndex(), QStringLiteral("Ömer Güneş")));
        QCOMPARE(cards->state(), Dataset::State::Edit);
        QCOMPARE(committedNames(), QStringList{"Ayşe"});

        // Both buttons close the window. Kaydet commits the new card, while Vazgeç leaves only the
        // seeded card.
        QTest::mouseClick(button(w, save ? "cxButton1" : "cxButton2"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        const QStringList expected = save ? QStringList{"Ayşe", "Ömer Güneş"} : QStringList{"Ayşe"};
        QCOMPARE(committedNames(), expected);
        // The register re-read on closing shows what the database holds.
        QCOMPARE(cards->recordCount(), save ? 2 : 1);
    }

    void deleteOneAndAll_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("left");
        // Borçlu Sil removes the current card, leaving 2 of 3. Tümünü Sil removes all of them,
        // leaving 0.
        QTest::newRow("Borçlu Sil") << "cxButton4"
                                    << "Bu kaydı silmek istiyor musunuz?" << 2;
        QTest::newRow("Tümünü Sil") << "cxButton6"
                                    << "Kayıtların tümünü silmek istiyor musunuz?" << 0;
    }
    void deleteOneAndAll()
    {
        QFETCH(QString, command);
        QFETCH(QString, question);
        QFETCH(int, left);
        seedCards({QStringLiteral("Ayşe"), QStringLiteral("Işıl"), QStringLiteral("Ömer")});
        ScriptedMessages msgs(services);
        TFrm_Cari_Kart w(ctx, CariKartMode::Define);
        w.show();
        QPushButton *del = button(w, qPrintable(command));

        // Answering No leaves all three cards. The question, its caption and its icon are checked
        // on this first click.
        msgs.enqueue(Messages::No);
        QTest::mouseClick(del, Qt::LeftButton);
        QCOMPARE(dm->Tbl_Cari_Kart->recordCount(), 3);
        QCOMPARE(msgs.shown().last().text, question);
        QCOMPARE(msgs.shown().last().caption, QStringLiteral("Dikkat"));
        QCOMPARE(msgs.shown().last().icon, Messages::Warning);

        msgs.enqueue(Messages::Yes);
        QTest::mouseClick(del, Qt::LeftButton);
        QCOMPARE(dm->Tbl_Cari_Kart->recordCount(), left);
        QCOMPARE(w.grid()->model()->rowCount(), left);
        // The deletions are only posted in Transaction1, so the other connection still sees the 3
        // committed cards.
        QCOMPARE(committedNames().size(), 3); // not committed

        // With nothing left, a third click warns without asking. clear() empties the log so the
        // warning is the only entry.
        if (left == 0) {
            msgs.clear();
            QTest::mouseClick(del, Qt::LeftButton);
            QCOMPARE(msgs.texts(), QStringList{"Silinecek kayıt bulunamadı !"});
            QCOMPARE(msgs.shown()[0].caption, QStringLiteral("Uyarı"));
        }
        // "Vazgeç" brings them all back.
        QTest::mouseClick(button(w, "cxButton2"), Qt::LeftButton);
        QCOMPARE(dm->Tbl_Cari_Kart->recordCount(), 3);
        QCOMPARE(committedNames().size(), 3);
    }

    // "<< Kayıt Seç": the note file gets the card, guarantor fields stay, Transaction commits,
    // the register's own changes stay pending in Transaction1.
    void takeOver()
    {
        // The note file row is posted but not committed. Its ID is recorded so the test can show
        // that the take-over fills this same row rather than adding one.
        seedCards({QStringLiteral("Ayşe Yılmaz"), QStringLiteral("Işıl Çağlayan")});
        Dataset *files = dm->Tbl_Senet_Borclu;
        files->open();
        files->append();
        files->setValue(QStringLiteral("BORCLU"), QStringLiteral("Eski Ad"));
        files->setValue(QStringLiteral("KEFIL"), QStringLiteral("Kefil Kalır"));
        files->post();
        const qint64 fileId = files->value(QStringLiteral("ID")).toLongLong();

        TFrm_Cari_Kart w(ctx, CariKartMode::Select);
        w.show();
        QSignalSpy taken(&w, &TFrm_Cari_Kart::debtorTakenOver);
        QAbstractItemModel *m = w.grid()->model();
        // An unsaved change to another card is posted when the grid moves on, not committed.
        QVERIFY(m->setData(m->index(0, 1), QStringLiteral("Ayşe Y.")));
        // Choose the second card in the grid.
        w.grid()->setCurrentIndex(m->index(1, 1));
        Dataset *cards = dm->Tbl_Cari_Kart;
        QCOMPARE(cards->value(QStringLiteral("BORCLU")).toString(),
                 QStringLiteral("Işıl Çağlayan"));
        const qint64 cardId = cards->value(QStringLiteral("ID")).toLongLong();

        QTest::mouseClick(button(w, "cxButton5"), Qt::LeftButton);
        // The dialog closes as accepted, and debtorTakenOver carries the chosen card's ID exactly
        // once.
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken[0][0].toLongLong(), cardId);

        // Same row, now linked through BORCLU_ID and holding the card's name, address and note.
        // The guarantor field KEFIL keeps its earlier value.
        QCOMPARE(files->value(QStringLiteral("ID")).toLongLong(), fileId);
        QCOMPARE(files->value(QStringLiteral("BORCLU_ID")).toLongLong(), cardId);
        QCOMPARE(files->value(QStringLiteral("BORCLU")).toString(),
                 QStringLiteral("Işıl Çağlayan"));
        QCOMPARE(files->value(QStringLiteral("ADRES_1")).toString(),
                 QStringLiteral("Işıl Çağlayan Sokağı 1"));
        QCOMPARE(files->value(QStringLiteral("NOTLAR")).toString(),
                 QStringLiteral("çok satırlı\nnot"));
        QCOMPARE(files->value(QStringLiteral("KEFIL")).toString(), QStringLiteral("Kefil Kalır"));
        // The other connection sees the note file row already committed with the new name, card ID
        // and untouched guarantor.
        QCOMPARE(committed(QStringLiteral(
                     "select BORCLU || '/' || BORCLU_ID || '/' || KEFIL from SENET_BORCLU")),
                 QStringList{QStringLiteral("Işıl Çağlayan/%1/Kefil Kalır").arg(cardId)});
        QCOMPARE(cards->state(), Dataset::State::Browse);
        // The edit to row 0 is posted but not committed, so the other connection still reads the
        // seeded names. The register stays on Transaction1.
        QCOMPARE(committedNames(), (QStringList{"Ayşe Yılmaz", "Işıl Çağlayan"}));
        QCOMPARE(cards->transaction(), dm->Transaction1);
    }

    // The chosen card's own unsaved change reaches the note file as the register shows it.
    void takeOverShowsUnsavedChange()
    {
        seedCards({QStringLiteral("Ayşe Yılmaz")});
        TFrm_Cari_Kart w(ctx, CariKartMode::Select);
        w.show();
        QAbstractItemModel *m = w.grid()->model();
        QVERIFY(m->setData(m->index(0, 7), QStringLiteral("0555 123 45 67"))); // Telefon No 1
        QTest::mouseClick(button(w, "cxButton5"), Qt::LeftButton);
        Dataset *files = dm->Tbl_Senet_Borclu;
        QCOMPARE(files->value(QStringLiteral("TELEFON_1")).toString(),
                 QStringLiteral("0555 123 45 67"));
        QCOMPARE(files->value(QStringLiteral("BORCLU")).toString(), QStringLiteral("Ayşe Yılmaz"));
        // The note file's transaction commits the new telephone, while the card itself still holds
        // the seeded "0532 000 00 01" in the database.
        QCOMPARE(committed(QStringLiteral("select TELEFON_1 from SENET_BORCLU")),
                 QStringList{"0555 123 45 67"});
        QCOMPARE(committed(QStringLiteral("select TELEFON_1 from BORCLU")),
                 QStringList{"0532 000 00 01"});
    }

    // A card added in the register and not yet saved still reaches the note file; with no
    // note file at all, a new one is started.
    void takeOverUnsavedCardWithoutNoteFile()
    {
        // No cards are seeded and no note file is opened before the take-over.
        TFrm_Cari_Kart w(ctx, CariKartMode::Select);
        w.show();
        QTest::mouseClick(button(w, "cxButton3"), Qt::LeftButton);
        QVERIFY(
            w.grid()->model()->setData(w.grid()->currentIndex(), QStringLiteral("Yeni Borçlu")));
        QTest::mouseClick(button(w, "cxButton5"), Qt::LeftButton);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        Dataset *files = dm->Tbl_Senet_Borclu;
        // The take-over started a single note file record.
        QCOMPARE(files->recordCount(), 1);
        QCOMPARE(files->value(QStringLiteral("BORCLU")).toString(), QStringLiteral("Yeni Borçlu"));
        QCOMPARE(committed(QStringLiteral("select BORCLU from SENET_BORCLU")),
                 QStringList{"Yeni Borçlu"});
        // The new card is only posted in Transaction1, so the database has no cards yet.
        QCOMPARE(committedNames(), QStringList{}); // the card itself waits for the register's save
    }

    void takeOverWithEmptyRegister()
    {
        ScriptedMessages msgs(services);
        TFrm_Cari_Kart w(ctx, CariKartMode::Select);
        w.show();
        // With no card to take over, a warning appears, the window stays open and the note file
        // gets no row.
        QTest::mouseClick(button(w, "cxButton5"), Qt::LeftButton);
        QCOMPARE(msgs.texts(), QStringList{"Aktarılacak borçlu kaydı bulunamadı !"});
        QVERIFY(w.isVisible());
        QVERIFY(!dm->Tbl_Senet_Borclu->isActive() || dm->Tbl_Senet_Borclu->isEmpty());
    }

    // Enter moves to the next cell; Tab past the last column wraps to the next row.
    void keyboard()
    {
        seedCards({QStringLiteral("Ayşe"), QStringLiteral("Işıl")});
        TFrm_Cari_Kart w(ctx, CariKartMode::Define);
        w.show();
        // Key clicks need an exposed window whose grid has focus.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTableView *g = w.grid();
        g->setFocus();
        g->setCurrentIndex(g->model()->index(0, 1));
        QTest::keyClick(g, Qt::Key_Return);
        // Enter moves one column to the right in the same row.
        QCOMPARE(g->currentIndex(), g->model()->index(0, 2));
        g->setCurrentIndex(g->model()->index(0, g->model()->columnCount() - 1));
        // Tab from the last column goes to column 1 of the next row, skipping the hidden ID. The
        // dataset's current record follows the grid.
        QTest::keyClick(g, Qt::Key_Tab);
        QCOMPARE(g->currentIndex(), g->model()->index(1, 1));
        QCOMPARE(dm->Tbl_Cari_Kart->recNo(), 1);
    }

    // The telephone cells take the phone mask: digits only, brackets and dash stored with them;
    // a cell emptied of digits stores nothing.
    void phoneCells_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // In the mask, 0 is a required digit and 9 an optional one. Ten typed digits fill it, and
        // the stored text keeps the brackets and dash, so "2125550000" becomes "(212)555-0000".
        QTest::newRow("Telefon No 1") << 7 << "2125550000"
                                      << "(212)555-0000";
        QTest::newRow("Telefon No 2") << 8 << "5321234567"
                                      << "(532)123-4567";
        // The mask rejects the letters, and the digits after them fill the same slots.
        QTest::newRow("letters are not taken") << 7 << "ab2125550000"
                                               << "(212)555-0000";
    }
    void phoneCells()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        seedCards({QStringLiteral("Ayşe")});
        TFrm_Cari_Kart w(ctx, CariKartMode::Define);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTableView *g = w.grid();
        const QModelIndex idx = g->model()->index(0, column);
        g->setCurrentIndex(idx);
        // The cell editor must be a QLineEdit carrying the phone mask.
        g->edit(idx);
        auto *e = qobject_cast<QLineEdit *>(g->indexWidget(idx));
        QVERIFY(e);
        QCOMPARE(e->inputMask(), QStringLiteral("(000)999-9999;_"));
        // The cursor is put at the first slot so typing fills the mask from the start.
        e->setCursorPosition(0);
        QTest::keyClicks(e, typed);
        QTest::keyClick(e, Qt::Key_Return);
        // QTRY_COMPARE waits, because the edited value may reach the model only after events are
        // processed.
        QTRY_COMPARE(g->model()->index(0, column).data(Qt::EditRole).toString(), stored);
    }

    void importThroughTheButton()
    {
        seedCards({QStringLiteral("Önceki")});
        ScriptedMessages msgs(services);
        TFrm_Cari_Kart w(ctx, CariKartMode::Define);
        w.show();
        // The runner takes the user's place in the import window: it fills the boxes and starts
        // the import directly. The file dialog override lives inside the lambda, so it covers only
        // that import.
        w.setImportRunner([this](TFrm_Excel &excel) {
            test::FunctionFiles files(services, [](QWidget *) -> QString {
                return test::sourceDir() + QStringLiteral("/tests/admin/fixtures/borclular.xls");
            });
            excel.columnBox(ImportName)->setValue(1);
            excel.firstRowBox()->setValue(2);
            excel.lastRowBox()->setValue(6);
            excel.runImport();
        });
        QTest::mouseClick(button(w, "cxButton7"), Qt::LeftButton);
        QCOMPARE(msgs.texts(), QStringList{"Aktarım İşlemi Tamamlandı."});
        // Rows 2 to 6 give 3 imported cards, plus the seeded one, so the grid shows 4 rows and
        // Ömer is the last.
        QCOMPARE(w.grid()->model()->rowCount(), 4);
        QCOMPARE(cell(w, 3, "Borçlu Adı"), QStringLiteral("Ömer Güneş"));
        // Both the seed and the imported cards are committed, in ID order.
        QCOMPARE(committedNames(),
                 (QStringList{"Önceki", "Ayşe Yılmaz", "Işıl Çağlayan Şener", "Ömer Güneş"}));
    }
};

// QTEST_MAIN creates the application object that the windows need.
QTEST_MAIN(TestCariKart)
#include "test_carikart.moc"
