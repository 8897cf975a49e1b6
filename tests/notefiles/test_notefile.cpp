// Note file editing in the main window: the editor, add / change / save / cancel / delete as
// one unit of work on the shared transaction, and the debtor tab with its take-over.
#include "test_notefile_fixture.h"

#include "widgets/datagrid.h"
#include "widgets/gridbars.h"
#include "widgets/memoedit.h"
#include "widgets/propertygrid.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

using namespace ks;

namespace {

// Finds the QLineEdit behind a field's editor row. A combo box or MemoEdit gives its inner line
// edit, a plain line edit is returned as is, and any other editor gives null from qobject_cast.
QLineEdit *lineOf(PropertyGrid *g, const QString &field)
{
    QWidget *e = g->editor(g->rowOfField(field));
    if (auto *combo = qobject_cast<QComboBox *>(e))
        return combo->lineEdit();
    if (auto *memo = qobject_cast<MemoEdit *>(e))
        return memo->lineEdit();
    return qobject_cast<QLineEdit *>(e);
}

// These texts are compared verbatim with what the window shows. Any change to a message in the
// window has to be made here too.
const QString kPhoneHint = QStringLiteral("İçeriği silmek için DELETE tuşluna basınız");
const QString kSaveQuestion =
    QStringLiteral("Yaptığınız değişiklikleri kaydetmek istiyor musunuz?");
const QString kNameMissing =
    QStringLiteral("Borçlu adı girilmemiş bir senet kaydı var. \"Borçlu Adı\" alanını doldurunuz "
                   "ya da \"Vazgeç\" ile kaydı iptal ediniz.");

} // namespace

// The window tests for note files. init() and cleanup() give every test a fresh fixture: f.open()
// shows the main window, f.msgs queues the answers to questions and records what was shown, and
// f.committed and f.committedCount read the database. The tests use them to tell work only written
// in the shared transaction from work committed.
class TestNoteFile : public QObject
{
    Q_OBJECT
    test::MainWindowFixture f;

    // The debtor dataset of the note file, which the editor rows are bound to.
    Dataset *borclu() const { return f.dm->Tbl_Senet_Borclu; }

    // Types into the editor row of a field as a user would.
    void type(TFRMANAFORM &w, const QString &field, const QString &text)
    {
        // QVERIFY inside this void helper returns only from the helper, and the calling test goes
        // on.
        QLineEdit *l = lineOf(w.noteFileEditor(), field);
        QVERIFY(l);
        // Select-all and Delete empty the field first, so the typed text replaces the old value
        // instead of being added to it.
        l->selectAll();
        QTest::keyClick(l, Qt::Key_Delete);
        // Key by key, Turkish letters included, as the keyboard sends them.
        for (const QChar ch : text) {
            // Key_unknown with the character as the event's text makes the line edit insert it
            // through its text path, so letters with no Qt key code, such as İ or Ş, arrive
            // intact.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(l, &press);
            QApplication::sendEvent(l, &release);
        }
    }

    void seedDebtorCards()
    {
        // Three cards with IDs 1 to 3. Card 1 fills every field the take-over tests read. Two
        // names begin with "AY", which the filter test relies on, and card 3 holds only a name.
        f.execCompany("INSERT INTO BORCLU (ID, BORCLU, ADRES_1, VERGI_DAIRESI, TC_NO, TELEFON_1) "
                      "VALUES (1, 'AYŞE YILMAZ', 'ATATÜRK CAD. 12', 'KIZILAY', '12345678901', "
                      "'0312 555 11 22')");
        f.execCompany(
            "INSERT INTO BORCLU (ID, BORCLU, ADRES_1) VALUES (2, 'AYHAN KAYA', 'İNÖNÜ SOK. 3')");
        f.execCompany("INSERT INTO BORCLU (ID, BORCLU) VALUES (3, 'MEHMET ÖZ')");
    }

private Q_SLOTS:
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void editorRows()
    {
        TFRMANAFORM &w = f.open();
        PropertyGrid *g = w.noteFileEditor();
        QStringList rows;
        for (const QString &name : g->rowNames())
            rows << (g->isCategory(name) ? QString("# " + g->caption(name))
                                         : QString(g->caption(name) + "=" + g->field(name)));
        QCOMPARE(rows, (QStringList{"# BORÇLU BİLGİLERİ",
                                    "Borçlu Adı=BORCLU",
                                    "Adres=ADRES_1",
                                    "Adres Devamı=ADRES_2",
                                    "T.C. Numarası=TC_NO",
                                    "Vergi Dairesi=VERGI_DAIRESI",
                                    "Vergi No=VERGI_NO",
                                    "Telefon 1=TELEFON_1",
                                    "Telefon 2=TELEFON_2",
                                    "Telefon 3=TELEFON_3",
                                    "Ek Bilgiler=",
                                    "Ek Bilgi 1=EK_BILGI_1",
                                    "Ek Bilgi 2=EK_BILGI_2",
                                    "Ek Bilgi 3=EK_BILGI_3",
                                    "Ek Bilgi 4=EK_BILGI_4",
                                    "Özel Kod=OZEL_KOD",
                                    "# KEFİL 1 BİLGİLERİ",
                                    "Kefil Adı=KEFIL",
                                    "Adres=KEFIL_ADRES_1",
                                    "Adres Devamı=KEFIL_ADRES_2",
                                    "T.C. Numarası=KEFIL_TC_NO",
                                    "Vergi Dairesi=KEFIL_VD",
                                    "Vergi No=KEFIL_VN",
                                    "Telefon 1=KEFIL_TELEFON_1",
                                    "Telefon 2=KEFIL_TELEFON_2",
                                    "# KEFİL 2 BİLGİLERİ",
                                    "Kefil Adı=KEFIL2",
                                    "Adres=KEFIL2_ADRES_1",
                                    "Adres Devamı=KEFIL2_ADRES_2",
                                    "Vergi Dairesi=KEFIL2_VD",
                                    "Vergi No=KEFIL2_VN",
                                    "T.C. Numarası=KEFIL2_TC_NO",
                                    "Telefon 1=KEFIL2_TELEFON_1",
                                    "Telefon 2=KEFIL2_TELEFON_2",
                                    "# DİĞER BİLGİLER",
                                    "Notlar=NOTLAR"}));
        QCOMPARE(g->labelWidth(), 89);
        // Editors by kind.
        QVERIFY(w.findChild<QToolButton *>("cxDBVerticalGrid1DBEditorRow1Button"));
        QVERIFY(qobject_cast<QComboBox *>(g->editor(g->rowOfField("OZEL_KOD"))));
        QVERIFY(qobject_cast<MemoEdit *>(g->editor(g->rowOfField("NOTLAR"))));
        // The third telephone has an input mask but stays hidden; the first guarantor's telephones
        // share the hint, the second guarantor's do not.
        QLineEdit *phone3 = lineOf(g, "TELEFON_3");
        QVERIFY(!phone3->inputMask().isEmpty());
        QVERIFY(!g->isRowVisible(g->rowOfField("TELEFON_3")));
        // Hints on the debtor's and the first guarantor's telephones only.
        for (const char *field :
             {"TELEFON_1", "TELEFON_2", "TELEFON_3", "KEFIL_TELEFON_1", "KEFIL_TELEFON_2"})
            QCOMPARE(g->hint(g->rowOfField(field)), kPhoneHint);
        QVERIFY(g->hint(g->rowOfField("KEFIL2_TELEFON_1")).isEmpty());
        // "Ek Bilgiler" starts folded.
        QVERIFY(!g->isExpanded("cxDBVerticalGrid1EditorRow1"));
        QVERIFY(!g->isRowVisible(g->rowOfField("EK_BILGI_1")));
        g->setExpanded("cxDBVerticalGrid1EditorRow1", true);
        QVERIFY(g->isRowVisible(g->rowOfField("EK_BILGI_1")));
    }

    // Disabled while browsing; Enter walks the visible rows; typing raises the changed flag.
    void editorStates()
    {
        f.seedNoteFile("ALİ");
        TFRMANAFORM &w = f.open();
        // Key clicks and focus moves need the window to be active, so the test waits for it before
        // pressing Enter.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        PropertyGrid *g = w.noteFileEditor();
        QVERIFY(!g->isEditingEnabled());
        QVERIFY(!lineOf(g, "BORCLU")->isEnabled());
        QCOMPARE(lineOf(g, "BORCLU")->text(), QStringLiteral("ALİ"));

        // Actions are found by object name. Changing puts both Tbl_Senet_Borclu and Tbl_Tanimlar
        // into Edit and focuses the name row, yet the changed flag stays 0 until something is
        // typed.
        w.action("dxBarButton3")->trigger(); // Kayıt Değiştir
        QVERIFY(g->isEditingEnabled());
        QVERIFY(lineOf(g, "BORCLU")->isEnabled());
        QCOMPARE(g->focusedRow(), g->rowOfField("BORCLU"));
        QCOMPARE(borclu()->state(), Dataset::State::Edit);
        QCOMPARE(f.dm->Tbl_Tanimlar->state(), Dataset::State::Edit);
        QCOMPARE(w.noteFileChanged(), 0);

        QTest::keyClick(lineOf(g, "BORCLU"), Qt::Key_Return);
        QCOMPARE(g->focusedRow(), g->rowOfField("ADRES_1"));
        // From "Telefon 2": the hidden "Telefon 3" and the folded rows are passed over.
        g->focusRow(g->rowOfField("TELEFON_2"));
        QTest::keyClick(lineOf(g, "TELEFON_2"), Qt::Key_Return);
        // Enter from "Telefon 2" lands on OZEL_KOD, passing the hidden "Telefon 3" and the folded
        // EK_BILGI rows.
        QCOMPARE(g->focusedRow(), g->rowOfField("OZEL_KOD"));

        type(w, "BORCLU", "ALİ VELİ");
        // Typing writes through to the dataset at once; Kaydet is still needed to commit it.
        QCOMPARE(borclu()->value("BORCLU").toString(), QStringLiteral("ALİ VELİ"));
        QCOMPARE(w.noteFileChanged(), 1);

        w.action("dxBarButton1")->trigger(); // Kaydet
        QVERIFY(!g->isEditingEnabled());
        QCOMPARE(w.noteFileChanged(), 0);
        // After Kaydet the value is committed, the flag drops to 0, both datasets return to Browse
        // and the editor is disabled again.
        QCOMPARE(f.committed("select BORCLU from SENET_BORCLU").toString(),
                 QStringLiteral("ALİ VELİ"));
        QCOMPARE(borclu()->state(), Dataset::State::Browse);
        QCOMPARE(f.dm->Tbl_Tanimlar->state(), Dataset::State::Browse);
    }

    void specialCodeAndMemo()
    {
        f.seedNoteFile("ALİ");
        // The drop-down takes its codes from Ayarlar/Ozel_Kod.ini, one per CRLF line. The file is
        // written before f.open(), so the window finds it when it opens.
        QFile codes(f.program->filePath("Ayarlar/Ozel_Kod.ini"));
        QVERIFY(codes.open(QIODevice::WriteOnly));
        codes.write("BAYI\r\nPESIN\r\n");
        codes.close();
        TFRMANAFORM &w = f.open();
        PropertyGrid *g = w.noteFileEditor();
        w.changeNoteFile();
        auto *combo = qobject_cast<QComboBox *>(g->editor(g->rowOfField("OZEL_KOD")));
        // Index 1 is "PESIN", the second line of the file. Choosing it writes the field at once.
        combo->setCurrentIndex(1);
        QCOMPARE(borclu()->value("OZEL_KOD").toString(), QStringLiteral("PESIN"));
        // A new code goes to the top of the list for this run once it is saved; the file stays
        // as it was.
        type(w, "OZEL_KOD", "VIP");
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        // A code typed and confirmed with Enter is stored in the field but not yet in the list.
        QCOMPARE(g->dropDownItems(g->rowOfField("OZEL_KOD")), (QStringList{"BAYI", "PESIN"}));
        QCOMPARE(borclu()->value("OZEL_KOD").toString(), QStringLiteral("VIP"));
        // 13 bytes is "BAYI\r\n" (6) plus "PESIN\r\n" (7): the file still holds only what the test
        // wrote.
        QCOMPARE(QFileInfo(codes).size(), 13);

        auto *memo = qobject_cast<MemoEdit *>(g->editor(g->rowOfField("NOTLAR")));
        // The memo is edited through its popup, and accepting the popup writes both lines, newline
        // included, to NOTLAR.
        memo->openPopup();
        memo->popupEditor()->setPlainText("Birinci satır\nİkinci satır");
        memo->acceptPopup();
        QCOMPARE(borclu()->value("NOTLAR").toString(),
                 QStringLiteral("Birinci satır\nİkinci satır"));
        w.saveNoteFile();
        // Only after saveNoteFile does "VIP" enter the list, placed before the codes read from the
        // file.
        QCOMPARE(g->dropDownItems(g->rowOfField("OZEL_KOD")),
                 (QStringList{"VIP", "BAYI", "PESIN"}));
        QCOMPARE(f.committed("select NOTLAR from SENET_BORCLU").toString(),
                 QStringLiteral("Birinci satır\nİkinci satır"));
        QCOMPARE(f.committed("select OZEL_KOD from SENET_BORCLU").toString(),
                 QStringLiteral("VIP"));
    }

    // Enter leaves every row for the next one, the drop-down included, as keys reach the focused
    // widget: what is typed next lands in the next row. Only values saved with the note file
    // enter the recently-used list; abandoned or empty ones do not.
    void enterWalksEveryRow_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QStringList>("listed");
        // "listed" is the drop-down after save or cancel. The typed code joins the list only when
        // it is non-empty and the note file is saved.
        QTest::newRow("saved") << "VIP" << true << QStringList{"VIP", "BAYI"};
        QTest::newRow("cancelled") << "VIP" << false << QStringList{"BAYI"};
        QTest::newRow("empty, saved") << "" << true << QStringList{"BAYI"};
    }
    void enterWalksEveryRow()
    {
        QFETCH(QString, code);
        QFETCH(bool, save);
        QFETCH(QStringList, listed);
        f.seedNoteFile("ALİ");
        QFile codes(f.program->filePath("Ayarlar/Ozel_Kod.ini"));
        QVERIFY(codes.open(QIODevice::WriteOnly));
        codes.write("BAYI\r\n");
        codes.close();
        TFRMANAFORM &w = f.open();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        PropertyGrid *g = w.noteFileEditor();
        w.changeNoteFile();
        // EK_BILGI_4 is the row just before OZEL_KOD, so the first Enter should reach the
        // drop-down.
        g->focusRow(g->rowOfField("EK_BILGI_4"));
        // Keys go to whichever widget holds focus, not to a named row. Each step therefore proves
        // that Enter moved keyboard focus to the next editor and not only the grid's focused row.
        // Ctrl+A then Delete clears the widget first.
        const auto typeHere = [](const QString &text) {
            QWidget *target = QApplication::focusWidget();
            QVERIFY(target);
            QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(target, Qt::Key_Delete);
            QTest::keyClicks(target, text);
            QTest::keyClick(target, Qt::Key_Return);
        };
        typeHere("EK");
        QCOMPARE(g->focusedRow(), g->rowOfField("OZEL_KOD"));
        typeHere(code);
        // Enter in the drop-down also moves on, here across the category boundary into the first
        // guarantor's rows.
        QCOMPARE(g->focusedRow(), g->rowOfField("KEFIL"));
        typeHere("VELI");
        QCOMPARE(g->focusedRow(), g->rowOfField("KEFIL_ADRES_1"));
        typeHere("ADRES");
        QCOMPARE(borclu()->value("OZEL_KOD").toString(), code);
        QCOMPARE(borclu()->value("KEFIL").toString(), QStringLiteral("VELI"));
        QCOMPARE(borclu()->value("KEFIL_ADRES_1").toString(), QStringLiteral("ADRES"));
        // Before save or cancel the list still holds only the code read from the file.
        QCOMPARE(g->dropDownItems(g->rowOfField("OZEL_KOD")), QStringList{"BAYI"});
        if (save)
            w.saveNoteFile();
        else
            w.action("dxBarButton2")->trigger(); // Vazgeç
        QCOMPARE(g->dropDownItems(g->rowOfField("OZEL_KOD")), listed);
    }

    // Kayıt Ekle + notes + Kaydet commits all of it; Vazgeç instead leaves no trace.
    void addThenSaveOrCancel_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("Kaydet") << true;
        QTest::newRow("Vazgeç") << false;
    }
    void addThenSaveOrCancel()
    {
        QFETCH(bool, save);
        // One committed note file with a single note of 50, so every count that follows starts at
        // 1.
        f.seedNoteFile("MEVCUT", {50});
        TFRMANAFORM &w = f.open();
        w.action("dxBarLargeButton8")->trigger(); // Kayıt Ekle
        // Adding switches the upper pages to tab 0, where the editor is, and opens a new debtor
        // row in Edit.
        QCOMPARE(w.upperPages()->currentIndex(), 0);
        QCOMPARE(borclu()->state(), Dataset::State::Edit);
        const int id = borclu()->value("ID").toInt();
        // Written at once, not yet committed.
        QCOMPARE(f.committedCount("SENET_BORCLU"), 1);
        type(w, "BORCLU", "YENİ BORÇLU");
        type(w, "KEFIL", "YENİ KEFİL");
        // Two notes and a collection for the new note file. The note dataset shows only the new
        // file's 2 notes, while the committed count stays at the seeded 1.
        w.addSingleNote();
        w.addSingleNote();
        w.addCollection();
        QCOMPARE(f.dm->Tbl_Senet_Tutar->recordCount(), 2);
        QCOMPARE(f.committedCount("SENET_TUTAR"), 1);

        w.action(save ? "dxBarButton1" : "dxBarButton2")->trigger();
        // Neither Kaydet nor Vazgeç asks anything here. Either way the flag drops to 0 and the
        // editor is disabled.
        QCOMPARE(f.msgs->shown().size(), 0);
        QCOMPARE(w.noteFileChanged(), 0);
        QVERIFY(!w.noteFileEditor()->isEditingEnabled());
        const QString where = QString("SENET_TUTAR where SENET_BORCLU_ID = %1").arg(id);
        if (save) {
            QCOMPARE(f.committed(QString("select BORCLU from SENET_BORCLU where ID = %1").arg(id))
                         .toString(),
                     QStringLiteral("YENİ BORÇLU"));
            QCOMPARE(f.committedCount(where), 2);
            QCOMPARE(f.committedCount(QString("SENET_TAHSILAT where SENET_BORCLU_ID = %1").arg(id)),
                     1);
            // After the commit the dataset is still on the new note file, and its two notes are
            // still shown.
            QCOMPARE(borclu()->value("ID").toInt(), id); // back on the row it was on
            QCOMPARE(f.dm->Tbl_Senet_Tutar->recordCount(), 2);
        } else {
            // Vazgeç removes the new row, its notes and its collection: only the seeded note file
            // remains, in the dataset, the list and the database.
            QCOMPARE(f.committedCount("SENET_BORCLU"), 1);
            QCOMPARE(f.committedCount(where), 0);
            QCOMPARE(borclu()->recordCount(), 1);
            QVERIFY(!borclu()->locate("ID", id));
            QCOMPARE(w.noteFileList()->rowCount(), 1);
        }
    }

    // A second "Kayıt Ekle" over an untouched new note file asks first (the empty note file
    // is uncommitted work): Yes cannot store a note file without its debtor's name and stays
    // on it, No discards it. No empty note file is ever committed.
    void twoEmptyAdds_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("Yes: refused, stays") << true;
        QTest::newRow("No: discarded") << false;
    }
    void twoEmptyAdds()
    {
        QFETCH(bool, answer);
        TFRMANAFORM &w = f.open();
        w.addNoteFile();
        const int first = borclu()->value("ID").toInt();
        // Adding alone raises the changed flag to 1, so an untouched new note file already counts
        // as pending work.
        QCOMPARE(w.noteFileChanged(), 1);
        f.msgs->enqueue(answer ? Messages::Yes : Messages::No);
        w.addNoteFile();
        QStringList expected{kSaveQuestion};
        if (answer)
            expected << kNameMissing;
        // Yes leads to the save attempt and its name-missing warning; No asks nothing further.
        QCOMPARE(f.msgs->texts(), expected);
        QCOMPARE(borclu()->recordCount(), 1);
        // recordCount is 1 either way. Yes keeps the first new row, while No discards it and the
        // second add takes its place.
        QCOMPARE(borclu()->value("ID").toInt() == first, answer);
        QVERIFY(w.noteFileEditor()->isEditingEnabled());
        QCOMPARE(f.committedCount("SENET_BORCLU"), 0);
        // Kaydet refuses as well until the name is there.
        QVERIFY(!w.saveNoteFile());
        QCOMPARE(f.committedCount("SENET_BORCLU"), 0);
        type(w, "BORCLU", "ADI VAR");
        QVERIFY(w.saveNoteFile());
        QCOMPARE(f.committed("select BORCLU from SENET_BORCLU").toString(),
                 QStringLiteral("ADI VAR"));
        QCOMPARE(f.committedCount("SENET_BORCLU"), 1);
    }

    // A new note file left without its name for another one: Kaydet goes back to it and
    // stores nothing, the other note file's change included.
    void saveRefusedGoesBackToTheNameless()
    {
        // One committed note file with ID 3 and no notes or collections.
        f.seedNoteFile("ALİ", {}, {}, 3);
        TFRMANAFORM &w = f.open();
        w.addNoteFile();
        const int added = borclu()->value("ID").toInt();
        type(w, "KEFIL", "KEFİLİ VAR");
        // Moving to note file 3 leaves the new one pending; locate returns whether the ID was
        // found.
        QVERIFY(borclu()->locate("ID", 3));
        // Nothing is queued for the question, so it is answered as No: the pending new note file
        // is dropped.
        w.changeNoteFile(); // asks: the new note file is pending
        QCOMPARE(f.msgs->texts(), QStringList{kSaveQuestion});
        QCOMPARE(borclu()->value("ID").toInt(), 3); // "No": the new one is gone
        QCOMPARE(borclu()->recordCount(), 1);
        f.msgs->clear();

        w.addNoteFile();
        const int second = borclu()->value("ID").toInt();
        QVERIFY(second != added);
        type(w, "KEFIL", "KEFİLİ VAR");
        QVERIFY(borclu()->locate("ID", 3));
        // The save is refused because the new note file has no name.
        QVERIFY(!w.saveNoteFile());
        QCOMPARE(f.msgs->texts(), QStringList{kNameMissing});
        QCOMPARE(f.msgs->shown().first().caption, QStringLiteral("Uyarı"));
        // The refused save moves the dataset back to the nameless note file, keeping what was
        // typed in its guarantor field, both in the field and in the editor.
        QCOMPARE(borclu()->value("ID").toInt(), second);
        QCOMPARE(borclu()->value("KEFIL").toString(), QStringLiteral("KEFİLİ VAR"));
        QVERIFY(w.noteFileEditor()->isEditingEnabled());
        QCOMPARE(lineOf(w.noteFileEditor(), "KEFIL")->text(), QStringLiteral("KEFİLİ VAR"));
        // Only the seeded note file is committed; the refused save stored nothing.
        QCOMPARE(f.committedCount("SENET_BORCLU"), 1);
        type(w, "BORCLU", "ŞİMDİ ADI VAR");
        QVERIFY(w.saveNoteFile());
        QCOMPARE(f.committedCount("SENET_BORCLU"), 2);
    }

    // The close box (and Alt+F4) asks the save question over unsaved work, as "Kayıt Ekle"
    // does; a refused save keeps the window open with what was typed.
    void closeBoxAsksAboutPendingWork_data()
    {
        QTest::addColumn<QString>("debtor");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("stored");
        QTest::newRow("named, Yes saves") << "KAPANIRKEN" << true << true << 1;
        QTest::newRow("named, No discards") << "KAPANIRKEN" << false << true << 0;
        QTest::newRow("nameless, Yes refused") << "" << true << false << 0;
        QTest::newRow("nameless, No discards") << "" << false << true << 0;
    }
    void closeBoxAsksAboutPendingWork()
    {
        QFETCH(QString, debtor);
        QFETCH(bool, answer);
        QFETCH(bool, closed);
        QFETCH(int, stored);
        TFRMANAFORM &w = f.open();
        int backups = 0;
        // The backup offer is counted so the test can check that closing never reaches it in any
        // of these cases.
        w.setOfferBackup([&] { ++backups; });
        w.addNoteFile();
        if (!debtor.isEmpty())
            type(w, "BORCLU", debtor);
        type(w, "TELEFON_1", "0555 111 22 33");
        f.msgs->enqueue(answer ? Messages::Yes : Messages::No);
        // close() returns whether the window closed. A refused save keeps it open.
        QCOMPARE(w.close(), closed);
        QStringList expected{kSaveQuestion};
        // Only Yes over a nameless note file adds the name warning after the save question.
        if (answer && debtor.isEmpty())
            expected << kNameMissing;
        QCOMPARE(f.msgs->texts(), expected);
        QCOMPARE(w.isVisible(), !closed);
        QCOMPARE(backups, 0);
        QCOMPARE(f.committedCount("SENET_BORCLU"), stored);
        if (stored)
            QCOMPARE(f.committed("select BORCLU || '|' || TELEFON_1 from SENET_BORCLU").toString(),
                     debtor + "|0555 111 22 33");
        if (!closed) {
            // The work is still there, in the editor.
            QCOMPARE(borclu()->recordCount(), 1);
            QCOMPARE(borclu()->value("TELEFON_1").toString(), QStringLiteral("0555 111 22 33"));
            QVERIFY(w.noteFileEditor()->isEditingEnabled());
        }
        if (closed) {
            // The program ends and its connection closes: only what was saved is there.
            f.w.reset();
            f.dm->Database->disconnect();
            QCOMPARE(f.committedCount("SENET_BORCLU"), stored);
        }
    }

    // Without anything unsaved the close box asks nothing.
    void closeBoxWithoutPendingWork()
    {
        f.seedNoteFile("ALİ", {100});
        TFRMANAFORM &w = f.open();
        // Entering edit without typing leaves the changed flag at 0, so closing asks nothing.
        w.changeNoteFile(); // in edit, nothing typed
        QVERIFY(w.close());
        QVERIFY(f.msgs->shown().isEmpty());
    }

    // With the changed flag up, adding first asks; No discards the earlier work.
    void pendingChangesQuestion_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("committedName");
        QTest::newRow("Yes saves") << true << "DEĞİŞTİ";
        QTest::newRow("No cancels") << false << "ALİ";
    }
    void pendingChangesQuestion()
    {
        QFETCH(bool, answer);
        QFETCH(QString, committedName);
        // Note file 101 with one note, committed under the name ALİ.
        f.seedNoteFile("ALİ", {100}, {}, 101);
        TFRMANAFORM &w = f.open();
        w.changeNoteFile();
        type(w, "BORCLU", "DEĞİŞTİ");
        f.msgs->enqueue(answer ? Messages::Yes : Messages::No);
        w.addNoteFile();
        QCOMPARE(f.msgs->texts(),
                 QStringList{"Yaptığınız değişiklikleri kaydetmek istiyor musunuz?"});
        QCOMPARE(f.msgs->shown().first().caption, QStringLiteral("Onay"));
        QCOMPARE(f.msgs->shown().first().icon, Messages::Information);
        // Yes commits the change before the new note file starts; No cancels it, so 101 keeps ALİ.
        QCOMPARE(f.committed("select BORCLU from SENET_BORCLU where ID = 101").toString(),
                 committedName);
        // The new note file is pending on top of that: unsaved work again.
        QCOMPARE(borclu()->recordCount(), 2);
        QVERIFY(w.noteFileEditor()->isEditingEnabled());
        QCOMPARE(w.noteFileChanged(), 1);
    }

    void changeOnEmptyListStartsANoteFile()
    {
        TFRMANAFORM &w = f.open();
        // With no note file to change, changing starts one in Insert.
        w.changeNoteFile();
        QCOMPARE(borclu()->state(), Dataset::State::Insert);
        type(w, "BORCLU", "İLK");
        w.saveNoteFile();
        QCOMPARE(f.committed("select BORCLU from SENET_BORCLU").toString(), QStringLiteral("İLK"));
    }

    // Kayıt Sil: notes, collections and the note file go, uncommitted; Vazgeç brings them back,
    // Kaydet commits them, and so does leaving the program once its save question says Yes.
    void deleteNoteFile_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("Vazgeç restores") << "cancel";
        QTest::newRow("exit commits") << "exit";
        QTest::newRow("Kaydet commits") << "save";
    }
    void deleteNoteFile()
    {
        QFETCH(QString, then);
        // ALİ (5) has three notes and two collections, and VELİ (6) has one note, so four notes
        // and two collections are committed at the start.
        f.seedNoteFile("ALİ", {100, 200, 300}, {50, 60}, 5);
        f.seedNoteFile("VELİ", {400}, {}, 6);
        TFRMANAFORM &w = f.open();
        QCOMPARE(borclu()->value("ID").toInt(), 5);
        f.msgs->enqueue(Messages::Yes);
        w.action("dxBarButton13")->trigger(); // Kayıt Sil
        QCOMPARE(f.msgs->texts(),
                 QStringList{"Borçlunun tüm senet ve tahsilatlarını silmek istiyor musunuz?"});
        QCOMPARE(f.msgs->shown().first().caption, QStringLiteral("Dikkat"));
        QCOMPARE(f.msgs->shown().first().icon, Messages::Warning);
        // After the confirmed deletion, only VELİ's row and its single note are shown, while all
        // four notes are still committed.
        QCOMPARE(borclu()->recordCount(), 1);
        QCOMPARE(borclu()->value("ID").toInt(), 6); // moved to a neighbour
        QCOMPARE(f.dm->Tbl_Senet_Tutar->recordCount(), 1);
        QCOMPARE(f.committedCount("SENET_TUTAR"), 4); // not yet committed

        // Expected committed counts afterwards: cancel keeps all 4 notes and 2 collections, while
        // save or exit leaves VELİ's single note and no collections.
        const int notes = then == "cancel" ? 4 : 1;
        const int collections = then == "cancel" ? 2 : 0;
        if (then == "cancel") {
            w.cancelNoteFile();
            QCOMPARE(borclu()->recordCount(), 2);
            QVERIFY(borclu()->locate("ID", 5));
            // Vazgeç restores ALİ's row, its 3 notes and its 2 collections in the datasets.
            QCOMPARE(f.dm->Tbl_Senet_Tutar->recordCount(), 3);
            QCOMPARE(f.dm->Tbl_Senet_Tahsilat->recordCount(), 2);
        } else if (then == "save") {
            w.saveNoteFile();
        } else {
            // The first Yes confirms leaving the program, and the second answers the save question
            // over the pending deletion.
            f.msgs->enqueue(Messages::Yes); // "Programdan çıkmak istiyor musunuz?"
            f.msgs->enqueue(Messages::Yes); // the deletion is pending: saved
            w.exitProgram();
            QCOMPARE(f.msgs->texts().last(), kSaveQuestion);
        }
        QCOMPARE(f.committedCount("SENET_TUTAR"), notes);
        QCOMPARE(f.committedCount("SENET_TAHSILAT"), collections);
        // Note file 5 stays committed only when the deletion is cancelled.
        QCOMPARE(f.committedCount("SENET_BORCLU where ID = 5"), then == "cancel" ? 1 : 0);
    }

    void deleteRefusals()
    {
        f.seedNoteFile("ALİ", {100});
        TFRMANAFORM &w = f.open();
        // No to the delete question leaves the note file and its note in place.
        f.msgs->enqueue(Messages::No);
        w.deleteNoteFile();
        QCOMPARE(borclu()->recordCount(), 1);
        QCOMPARE(f.dm->Tbl_Senet_Tutar->recordCount(), 1);
        w.close();
        f.w.reset();

        // A second setUp with nothing seeded gives an empty list. Deleting there asks nothing and
        // only warns that there is no record to delete.
        f.setUp();
        TFRMANAFORM &w2 = f.open();
        w2.deleteNoteFile();
        QCOMPARE(f.msgs->texts(), QStringList{"Silinecek kayıt bulunamadı !"});
        QCOMPARE(f.msgs->shown().first().caption, QStringLiteral("Uyarı"));
        QCOMPARE(f.msgs->shown().first().kind, Messages::Kind::Warn);
    }

    // Kaydet while browsing commits what the grids left pending, and nothing else changes.
    void saveWhileBrowsing()
    {
        f.seedNoteFile("ALİ", {100});
        TFRMANAFORM &w = f.open();
        // A note added while browsing is written but not committed. Kaydet commits it without
        // entering edit.
        w.addSingleNote();
        QCOMPARE(f.committedCount("SENET_TUTAR"), 1);
        w.saveNoteFile();
        QCOMPARE(f.committedCount("SENET_TUTAR"), 2);
        QVERIFY(!w.noteFileEditor()->isEditingEnabled());
    }

    void debtorTab()
    {
        seedDebtorCards();
        TFRMANAFORM &w = f.open();
        // The card dataset opens only when tab 1 is chosen.
        QVERIFY(!f.dm->Tbl_Cari_Kart->isActive());
        w.upperPages()->setCurrentIndex(1);
        QVERIFY(f.dm->Tbl_Cari_Kart->isActive());
        DataGrid *g = w.debtorGrid();
        QTableView *v = g->view();
        QCOMPARE(v->objectName(), QStringLiteral("cxGrid3DBTableView1"));
        QStringList captions;
        for (int c = 0; c < v->model()->columnCount(); ++c)
            if (!v->isColumnHidden(c))
                captions << v->model()->headerData(c, Qt::Horizontal).toString();
        // The first visible column has no caption.
        QCOMPARE(captions, (QStringList{"", "Borçlu Adı", "Adres", "Adres Devamı", "Vergi Dairesi",
                                        "Vergi No", "T.C. No"}));
        QCOMPARE(g->filterRow()->prompt(),
                 QStringLiteral("Arama ve Filtreleme için tıklayınız ..."));
        QVERIFY(g->filterRow()->showsPrompt());
        // The footer of the name column counts the rows shown: 3 cards.
        QCOMPARE(g->footerText("cxGrid3DBTableView1BORCLU"), QStringLiteral("3"));
        // The filter row narrows the display only, ignoring letter case; % is a pattern.
        g->setFilterText("cxGrid3DBTableView1BORCLU", "ayşe yılmaz");
        QCOMPARE(g->rowCount(), 1);
        // "ay%" matches AYŞE YILMAZ and AYHAN KAYA but not MEHMET ÖZ. The footer follows the
        // filter, while the dataset still holds all 3 cards.
        g->setFilterText("cxGrid3DBTableView1BORCLU", "ay%");
        QCOMPARE(g->rowCount(), 2);
        QCOMPARE(g->footerText("cxGrid3DBTableView1BORCLU"), QStringLiteral("2"));
        QCOMPARE(f.dm->Tbl_Cari_Kart->recordCount(), 3);
        g->setFilterText("cxGrid3DBTableView1BORCLU", "");
        QCOMPARE(g->rowCount(), 3);

        // This button returns to the note file tab.
        w.findChild<QToolButton *>("cxButton3")->click(); // Senet Bilgisine Git
        QCOMPARE(w.upperPages()->currentIndex(), 0);
    }

    void takeOverDebtor_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("<< Borçlu Seç") << "button";
        QTest::newRow("double-click") << "double";
        QTest::newRow("Enter") << "enter";
    }
    void takeOverDebtor()
    {
        QFETCH(QString, how);
        seedDebtorCards();
        f.seedNoteFile("ESKİ AD", {100}, {}, 8);
        TFRMANAFORM &w = f.open();
        w.upperPages()->setCurrentIndex(1);
        QTableView *v = w.debtorGrid()->view();
        // Row 0 of the name column is card 1, as the next check confirms. All three ways of taking
        // over act on this current card.
        const QModelIndex first = v->model()->index(0, 1);
        v->setCurrentIndex(first);
        QCOMPARE(f.dm->Tbl_Cari_Kart->value("ID").toInt(), 1);

        f.msgs->enqueue(Messages::Yes);
        if (how == "button")
            w.findChild<QToolButton *>("cxButton2")->click();
        else if (how == "double")
            Q_EMIT v->doubleClicked(first);
        else
            QTest::keyClick(v, Qt::Key_Return);
        QCOMPARE(f.msgs->texts(),
                 QStringList{"Seçili kayıt senet borçlu bilgisine aktarılsın mı?"});
        QCOMPARE(f.msgs->shown().first().caption, QStringLiteral("Bilgi"));
        QCOMPARE(w.upperPages()->currentIndex(), 0);
        // The card's particulars are copied; written, not committed, so the save question
        // will come.
        QCOMPARE(borclu()->value("BORCLU_ID").toInt(), 1);
        QCOMPARE(borclu()->value("BORCLU").toString(), QStringLiteral("AYŞE YILMAZ"));
        QCOMPARE(borclu()->value("TC_NO").toString(), QStringLiteral("12345678901"));
        QCOMPARE(lineOf(w.noteFileEditor(), "ADRES_1")->text(), QStringLiteral("ATATÜRK CAD. 12"));
        QCOMPARE(borclu()->state(), Dataset::State::Browse);
        QCOMPARE(w.noteFileChanged(), 1);
        QVERIFY(!w.noteFileEditor()->isEditingEnabled());
        QCOMPARE(f.committed("select BORCLU from SENET_BORCLU where ID = 8").toString(),
                 QStringLiteral("ESKİ AD"));
        w.saveNoteFile();
        QCOMPARE(f.committed("select BORCLU from SENET_BORCLU where ID = 8").toString(),
                 QStringLiteral("AYŞE YILMAZ"));
    }

    void takeOverRefusedOrWithoutNoteFile()
    {
        seedDebtorCards();
        TFRMANAFORM &w = f.open();
        w.upperPages()->setCurrentIndex(1);
        f.msgs->enqueue(Messages::No);
        // Answering No leaves the empty list untouched and stays on the card tab.
        w.takeOverDebtor();
        QCOMPARE(borclu()->recordCount(), 0);
        QCOMPARE(w.upperPages()->currentIndex(), 1);
        // Without any note file the take-over starts one holding only the debtor.
        f.msgs->enqueue(Messages::Yes);
        // Answering Yes with no note file at all starts one holding the current card's debtor,
        // linked by BORCLU_ID.
        w.takeOverDebtor();
        QCOMPARE(borclu()->recordCount(), 1);
        QCOMPARE(borclu()->value("BORCLU").toString(), QStringLiteral("AYŞE YILMAZ"));
        w.saveNoteFile();
        QCOMPARE(f.committedCount("SENET_BORCLU where BORCLU_ID = 1"), 1);
    }

    // Taking the linked card over again copies it again: the note file's own changes to the
    // debtor's particulars give way to the card.
    void takeOverTheLinkedCardAgain()
    {
        seedDebtorCards();
        f.seedNoteFile("ESKİ AD", {100}, {}, 8);
        // Note file 8 is already linked to card 1 but carries its own name and address, and a NULL
        // TC_NO.
        f.execCompany("UPDATE SENET_BORCLU SET BORCLU_ID = 1 WHERE ID = 8");
        f.execCompany("UPDATE SENET_BORCLU SET BORCLU = 'ELLE YAZILAN', ADRES_1 = 'ESKİ ADRES', "
                      "TC_NO = NULL WHERE ID = 8");
        TFRMANAFORM &w = f.open();
        QCOMPARE(borclu()->value("BORCLU").toString(), QStringLiteral("ELLE YAZILAN"));
        w.upperPages()->setCurrentIndex(1);
        QTableView *v = w.debtorGrid()->view();
        v->setCurrentIndex(v->model()->index(0, 1));
        QCOMPARE(f.dm->Tbl_Cari_Kart->value("ID").toInt(), 1);
        f.msgs->enqueue(Messages::Yes);
        // Taking over again overwrites every copied field with the card's values, the empty TC_NO
        // included.
        w.findChild<QToolButton *>("cxButton2")->click();
        QCOMPARE(borclu()->value("BORCLU_ID").toInt(), 1);
        QCOMPARE(borclu()->value("BORCLU").toString(), QStringLiteral("AYŞE YILMAZ"));
        QCOMPARE(borclu()->value("ADRES_1").toString(), QStringLiteral("ATATÜRK CAD. 12"));
        QCOMPARE(borclu()->value("TC_NO").toString(), QStringLiteral("12345678901"));
        QCOMPARE(lineOf(w.noteFileEditor(), "BORCLU")->text(), QStringLiteral("AYŞE YILMAZ"));
        QVERIFY(w.saveNoteFile());
        QCOMPARE(f.committed("select BORCLU || '|' || ADRES_1 from SENET_BORCLU where ID = 8")
                     .toString(),
                 QStringLiteral("AYŞE YILMAZ|ATATÜRK CAD. 12"));
    }

    // A card the register holds uncommitted (its own transaction), or a change to a card not
    // yet saved there, is taken over as the register shows it.
    void takeOverACardNotYetCommitted()
    {
        seedDebtorCards();
        // Moves GEN_BORCLU_ID past the three seeded IDs, so an ID drawn from it does not clash
        // with them.
        f.execCompany("SET GENERATOR GEN_BORCLU_ID TO 3");
        f.seedNoteFile("ESKİ AD", {100}, {}, 8);
        TFRMANAFORM &w = f.open();
        w.upperPages()->setCurrentIndex(1);
        Dataset *cards = f.dm->Tbl_Cari_Kart;
        cards->append();
        cards->setValue("BORCLU", QStringLiteral("YENİ KART"));
        cards->setValue("ADRES_1", QStringLiteral("YENİ ADRES"));
        cards->setValue("TELEFON_1", QStringLiteral("0212 000 00 00"));
        // Once posted, the card is in the register's dataset, but the committed count stays 3: the
        // new card is not committed.
        cards->post();
        const int card = cards->value("ID").toInt();
        QCOMPARE(f.committedCount("BORCLU"), 3);
        f.msgs->enqueue(Messages::Yes);
        w.findChild<QToolButton *>("cxButton2")->click();
        QCOMPARE(f.msgs->texts(),
                 QStringList{"Seçili kayıt senet borçlu bilgisine aktarılsın mı?"});
        // The take-over reads the card from the register's dataset, so the uncommitted card's ID
        // and fields are copied.
        QCOMPARE(borclu()->value("BORCLU_ID").toInt(), card);
        QCOMPARE(borclu()->value("BORCLU").toString(), QStringLiteral("YENİ KART"));
        QCOMPARE(borclu()->value("ADRES_1").toString(), QStringLiteral("YENİ ADRES"));
        QCOMPARE(borclu()->value("TELEFON_1").toString(), QStringLiteral("0212 000 00 00"));
        QCOMPARE(lineOf(w.noteFileEditor(), "ADRES_1")->text(), QStringLiteral("YENİ ADRES"));

        // A committed card changed in the register but not saved there: the register's text.
        QVERIFY(cards->locate("ID", 2));
        // Card 2 is committed; only its name is changed here, and the change is posted but not
        // committed.
        cards->edit();
        cards->setValue("BORCLU", QStringLiteral("AYHAN KAYA (YENİ)"));
        cards->post();
        f.msgs->enqueue(Messages::Yes);
        w.takeOverDebtor();
        QCOMPARE(borclu()->value("BORCLU_ID").toInt(), 2);
        QCOMPARE(borclu()->value("BORCLU").toString(), QStringLiteral("AYHAN KAYA (YENİ)"));
        // Card 2's own address and empty telephone replace what card 1 had left on the note file,
        // so the first phone becomes empty.
        QCOMPARE(borclu()->value("ADRES_1").toString(), QStringLiteral("İNÖNÜ SOK. 3"));
        QCOMPARE(borclu()->value("TELEFON_1").toString(), QString());
        QVERIFY(w.saveNoteFile());
        // Saving the note file commits the card's uncommitted name as the note file's own value.
        QCOMPARE(f.committed("select BORCLU from SENET_BORCLU where ID = 8").toString(),
                 QStringLiteral("AYHAN KAYA (YENİ)"));
    }

    // The ellipsis of "Borçlu Adı" opens what is attached to it (the register's selection).
    void debtorEllipsis()
    {
        TFRMANAFORM &w = f.open();
        int opened = 0;
        // The handler stands in for the register's selection, so opening is only counted.
        w.setCommandHandler(CommandId::DebtorSelect, [&] { ++opened; });
        auto *b = w.findChild<QToolButton *>("cxDBVerticalGrid1DBEditorRow1Button");
        // The ellipsis is disabled while browsing and enabled once a note file is being added.
        QVERIFY(!b->isEnabled());
        w.addNoteFile();
        QVERIFY(b->isEnabled());
        b->click();
        QCOMPARE(opened, 1);
    }
};

// Unlike the two files before it, this test needs a QApplication, since it shows widgets and sends
// key events to them.
QTEST_MAIN(TestNoteFile)
#include "test_notefile.moc"
