// The "Senet Ayarları" tab and the "Genel Tanımlar" command on a signed-in main window over
// real databases: the editors, the changed flag, save and cancel on Tr_Senet_Ayar, the leave
// question, the logo, and a saved setting reaching a printed note.
#include "admin/Tanimlar.h"
#include "app/admincommands.h"
#include "notefiles/senetayar.h"
#include "reports/DtModulRapor.h"
#include "reports/noteprint.h"
#include "test_notefile_fixture.h"
#include "widgets/datagrid.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

using namespace ks;

// Types any text, Turkish letters included, as key presses.
static void typeText(QWidget *w, const QString &text)
{
    // Each character is sent as press and release with Key_unknown and the character as the event
    // text, so a line edit inserts letters such as ş from the text alone.
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

namespace {
// The seven settings fields in the tab order the page is expected to have. enterMovesInTabOrder
// checks this order.
const QStringList kFields = {"SENEDIM", "FIRMA",   "EMRUHAVALE", "ODEYECEGIM",
                             "BEDEL",   "MAHKEME", "KABUL"};
}

// Qt Test case for the note settings tab. Each test opens a fresh signed-in window through
// openWindow, which also fills page.
class TestSenetAyar : public QObject
{
    Q_OBJECT
    test::MainWindowFixture f;
    // Set by openWindow and cleared in cleanup, so no test reaches into the previous test's
    // destroyed window.
    NoteSettingsPage *page = nullptr;

    TFRMANAFORM &openWindow()
    {
        TFRMANAFORM &w = f.open();
        // Installs the settings page and commands on the window; the page can only be found after
        // this call.
        connectDefinitionsCommands(w, f.ctx);
        page = w.findChild<NoteSettingsPage *>();
        return w;
    }
    void activate(QWidget *w)
    {
        // Focus-dependent tests need the window active, or focus changes never reach the editors.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    QComboBox *combo(const QString &field)
    {
        // qobject_cast returns null for an editor of the other kind, which is how change() tells
        // combo fields from text fields.
        return qobject_cast<QComboBox *>(page->editorOf(field));
    }
    QLineEdit *text(const QString &field)
    {
        return qobject_cast<QLineEdit *>(page->editorOf(field));
    }
    QPushButton *button(const char *name)
    {
        return page->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    QVariant stored(const QString &field)
    {
        // Reads one committed column of senet_ayar; the tests keep that table at one row.
        return f.committed(QStringLiteral("select %1 from senet_ayar").arg(field));
    }
    // Changes a field through its editor as the user would.
    void change(const QString &field, const QString &value)
    {
        if (QComboBox *c = combo(field)) {
            // An empty value picks the last entry, the empty one. Otherwise findText returns −1
            // for an unknown text, and the QVERIFY2 below fails with the text as its message.
            const int i = value.isEmpty() ? c->count() - 1 : c->findText(value);
            QVERIFY2(i >= 0, qPrintable(value));
            c->setCurrentIndex(i);
        } else {
            QLineEdit *e = text(field);
            e->selectAll();
            // Delete on a fully selected line edit clears it, the user's way of emptying a text
            // field.
            if (value.isEmpty())
                QTest::keyClick(e, Qt::Key_Delete);
            else
                typeText(e, value);
        }
    }
    static QString pictureFile(const QString &dir, const char *format, QSize size)
    {
        // A solid-colour image saved as logo.<format> in the given directory. The size is chosen
        // by each test so the stored logo can be recognised later.
        QImage img(size, QImage::Format_RGB32);
        img.fill(QColor(20, 90, 160));
        const QString path = dir + QStringLiteral("/logo.") + QString::fromLatin1(format).toLower();
        img.save(path, format);
        return path;
    }

private Q_SLOTS:
    void init() { f.setUp(); }
    void cleanup()
    {
        page = nullptr;
        f.tearDown();
    }

    void pageAndCommands()
    {
        TFRMANAFORM &w = openWindow();
        QVERIFY(page);
        // The settings page sits on the third upper tab.
        QCOMPARE(w.upperPages()->widget(2)->objectName(), QStringLiteral("cxTabSheet4"));
        QVERIFY(w.upperPages()->widget(2)->isAncestorOf(page));
        for (const char *name : {"dxBarButton65", "dxBarButton9"})
            QVERIFY2(w.action(QString::fromLatin1(name))->isEnabled(), name);
        // Installing twice keeps one page.
        connectDefinitionsCommands(w, f.ctx);
        // A second installation keeps a single page.
        QCOMPARE(w.findChildren<NoteSettingsPage *>().size(), 1);

        const QStringList texts = {
            "Senet Ayarları Bölümü:",
            "Bu bölümde senette basılacak olan sabit",
            "alanların tanımlarının yapıldığı bölümdür.",
            "Bu ayarlar senet basılırken  kullanılacaktır.",
            "Logo eklemek için Fare ile sağ tıklayıp yükle\nbutonuna "
            "tıklayınız.\nLogo Ölçüleri  :\nYükseklik : 12.35 cm\nGenişlik "
            ": 2.80 cm",
            "Ayarları kaydetmek için :\n\"Senet Ayarlarını Kaydet\" butonuna "
            "tıklayınız."};
        // Labels are named cxLabel1 to cxLabel6, matched to the texts in order.
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(page->findChild<QLabel *>(QStringLiteral("cxLabel%1").arg(i + 1))->text(),
                     texts[i]);
        QVERIFY(page->findChild<QLabel *>(QStringLiteral("cxLabel1"))->font().bold());
        QCOMPARE(button("cxButton11")->text(), QStringLiteral("Senet Ayarlarını Kaydet"));
        QVERIFY(button("cxButton11")->font().bold());
        QCOMPARE(button("cxButton12")->text(), QStringLiteral("Vazgeç"));

        // Each image combo box: its choices in order, then the empty entry; no typing.
        const QList<QPair<QString, QStringList>> choices = {
            {"SENEDIM", {"in", "izin", ""}},
            {"EMRUHAVALE", {"m", "miz", "sine", ""}},
            {"ODEYECEGIM", {"m", "miz", ""}},
            {"BEDEL", {"nakten", "malen", ""}},
            {"KABUL", {"m", "z", ""}}};
        for (const auto &[field, list] : choices) {
            QComboBox *c = combo(field);
            QVERIFY2(c && !c->isEditable(), qPrintable(field));
            QStringList items;
            for (int i = 0; i < c->count(); ++i)
                items << c->itemText(i);
            QCOMPARE(items, list);
            // The empty entry carries no item data, so choosing it stores NULL.
            QVERIFY(!c->itemData(c->count() - 1).isValid());
        }
        // The editors sit on the note picture without covering each other.
        QList<QRect> rects;
        for (const QString &field : kFields) {
            QWidget *e = page->editorOf(field);
            // Each editor lies inside the note picture and overlaps none of the editors before it.
            QVERIFY(e->parentWidget()->rect().contains(e->geometry()));
            for (const QRect &r : rects)
                QVERIFY2(!r.intersects(e->geometry()), qPrintable(field));
            rects << e->geometry();
        }
        QCOMPARE(page->editorOf("SENEDIM")->parentWidget()->size(), QSize(512, 300));
        QCOMPARE(page->logoBox()->objectName(), QStringLiteral("cxDBImage1"));

        // "Senet Ayarları" shows the tab: the row in edit state, SENEDIM focused, the stored
        // defaults in the editors, nothing changed yet.
        activate(&w);
        w.action("dxBarButton65")->trigger();
        // The command shows the tab and puts the settings row into edit state.
        QCOMPARE(w.upperPages()->currentIndex(), 2);
        QCOMPARE(f.dm->Tbl_Senet_Ayar->state(), Dataset::State::Edit);
        QCOMPARE(QApplication::focusWidget(), page->editorOf("SENEDIM"));
        QCOMPARE(combo("SENEDIM")->currentText(), QStringLiteral("in"));
        QCOMPARE(combo("EMRUHAVALE")->currentText(), QStringLiteral("sine"));
        QCOMPARE(combo("BEDEL")->currentText(), QStringLiteral("nakten"));
        QCOMPARE(w.noteSettingsChanged(), 0);
        // Showing it again while the edit is under way changes nothing.
        QVERIFY(page->loadLogo(pictureFile(f.program->path(), "PNG", QSize(20, 80))));
        w.upperPages()->setCurrentIndex(1);
        w.action("dxBarButton65")->trigger();
        QCOMPARE(w.upperPages()->currentIndex(), 2);
        QCOMPARE(f.dm->Tbl_Senet_Ayar->state(), Dataset::State::Edit);
        QVERIFY(page->logoBox()->hasImage());
        QVERIFY(!f.dm->Tbl_Senet_Ayar->value("LOGO").isNull());
        QVERIFY(f.msgs->shown().isEmpty());
        // With the row out of edit state under it, typing starts the edit and keeps every key.
        f.dm->Tbl_Senet_Ayar->cancel();
        QVERIFY(!page->logoBox()->hasImage());
        // Typing into the browsing row starts the edit again and keeps every character, including
        // the first.
        typeText(text("FIRMA"), "Yeni");
        QCOMPARE(text("FIRMA")->text(), QStringLiteral("Yeni"));
        QCOMPARE(f.dm->Tbl_Senet_Ayar->state(), Dataset::State::Edit);
        QCOMPARE(f.dm->Tbl_Senet_Ayar->value("FIRMA").toString(), QStringLiteral("Yeni"));
    }

    // Each field editor raises the flag; saving commits the row on its own transaction.
    void fieldChangeAndSave_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value"); // empty: the empty entry, or the text cleared
        QTest::newRow("SENEDIM izin") << "SENEDIM"
                                      << "izin";
        QTest::newRow("FIRMA") << "FIRMA"
                               << "Kavrin Ticaret A.Ş. — Çağlayan Şubesi";
        QTest::newRow("EMRUHAVALE empty") << "EMRUHAVALE"
                                          << "";
        QTest::newRow("ODEYECEGIM miz") << "ODEYECEGIM"
                                        << "miz";
        QTest::newRow("BEDEL malen") << "BEDEL"
                                     << "malen";
        QTest::newRow("MAHKEME") << "MAHKEME"
                                 << "İSTANBUL (ÇAĞLAYAN)";
        QTest::newRow("KABUL z") << "KABUL"
                                 << "z";
        QTest::newRow("KABUL empty") << "KABUL"
                                     << "";
    }
    void fieldChangeAndSave()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        // A note file written but not saved stays uncommitted through the settings save.
        f.seedNoteFile("Kayıtlı");
        TFRMANAFORM &w = openWindow();
        // The note file added here is written but not committed; it must stay uncommitted after
        // the settings save.
        w.addNoteFile();
        QCOMPARE(f.committedCount("senet_borclu"), 1);
        w.runCommand("dxBarButton65");
        // The text fields are first set to "x" so that clearing them is a real change.
        if (field == "MAHKEME" || field == "FIRMA")
            change(field, "x"); // a text that was not empty before
        change(field, value);
        QCOMPARE(w.noteSettingsChanged(), 1);
        button("cxButton11")->click();
        QCOMPARE(w.noteSettingsChanged(), 0);
        // Saving returns to tab 0 and commits only the settings row.
        QCOMPARE(w.upperPages()->currentIndex(), 0);
        QCOMPARE(f.dm->Tbl_Senet_Ayar->state(), Dataset::State::Browse);
        // The empty entry, or a cleared text, is stored as NULL.
        if (value.isEmpty())
            QVERIFY(stored(field).isNull());
        else
            QCOMPARE(stored(field).toString(), value);
        QCOMPARE(f.committedCount("senet_ayar"), 1);
        // Still only the seeded note file is committed: the settings save did not commit the note
        // file written earlier.
        QCOMPARE(f.committedCount("senet_borclu"), 1);
        QVERIFY(f.msgs->shown().isEmpty());
    }

    void cancelDiscardsEverything()
    {
        const QString dir = f.program->path();
        TFRMANAFORM &w = openWindow();
        w.runCommand("dxBarButton65");
        change("BEDEL", "malen");
        change("MAHKEME", "Ankara");
        QVERIFY(page->loadLogo(pictureFile(dir, "PNG", QSize(40, 170))));
        QVERIFY(page->logoBox()->hasImage());
        button("cxButton12")->click();
        QCOMPARE(w.noteSettingsChanged(), 0);
        QCOMPARE(w.upperPages()->currentIndex(), 0);
        QCOMPARE(f.dm->Tbl_Senet_Ayar->state(), Dataset::State::Browse);
        // Cancel restores the stored value in the dataset, in the database and in the editor.
        QCOMPARE(f.dm->Tbl_Senet_Ayar->value("BEDEL").toString(), QStringLiteral("nakten"));
        QCOMPARE(stored("BEDEL").toString(), QStringLiteral("nakten"));
        QVERIFY(stored("LOGO").isNull());
        QCOMPARE(combo("BEDEL")->currentText(), QStringLiteral("nakten"));
        // MAHKEME goes back to its stored empty value.
        QCOMPARE(text("MAHKEME")->text(), QString());
        QVERIFY(!page->logoBox()->hasImage());
    }

    // Leaving the tab after a field change asks; either answer ends on "Senet Bilgileri".
    void leavingTheTab_data()
    {
        QTest::addColumn<bool>("changeField");
        QTest::addColumn<int>("answer"); // Messages::Answer
        QTest::newRow("changed, Yes saves") << true << int(Messages::Yes);
        QTest::newRow("changed, No discards") << true << int(Messages::No);
        QTest::newRow("unchanged: no question") << false << int(Messages::No);
    }
    void leavingTheTab()
    {
        QFETCH(bool, changeField);
        QFETCH(int, answer);
        TFRMANAFORM &w = openWindow();
        w.runCommand("dxBarButton65");
        // A JPG logo is pending in both branches.
        QVERIFY(page->loadLogo(pictureFile(f.program->path(), "JPG", QSize(30, 120))));
        if (changeField)
            change("FIRMA", "Deniz Ltd.");
        // The answer is queued before the tab change because the question is modal.
        f.msgs->enqueue(Messages::Answer(answer));
        w.upperPages()->setCurrentIndex(1); // the user picks "Borçlu Bilgileri"
        // Without a field change nothing is asked, and the chosen tab 1 is kept.
        if (!changeField) {
            QVERIFY(f.msgs->shown().isEmpty());
            QCOMPARE(w.upperPages()->currentIndex(), 1);
            // The edit stays open with the logo pending, uncommitted.
            QCOMPARE(f.dm->Tbl_Senet_Ayar->state(), Dataset::State::Edit);
            QVERIFY(stored("LOGO").isNull());
            return;
        }
        QCOMPARE(f.msgs->shown().size(), 1);
        const auto &q = f.msgs->shown().first();
        QCOMPARE(q.kind, ScriptedMessages::Kind::Ask);
        QCOMPARE(q.text,
                 QStringLiteral(
                     "Senet Ayarlarında yaptığınız değişiklikleri kaydetmek istiyor musunuz?"));
        QCOMPARE(q.caption, QStringLiteral("Onay"));
        QCOMPARE(q.icon, Messages::Information);
        // After the question, the window ends on tab 0, not the tab the user picked, with the flag
        // down and the row browsing.
        QCOMPARE(w.upperPages()->currentIndex(), 0);
        QCOMPARE(w.noteSettingsChanged(), 0);
        QCOMPARE(f.dm->Tbl_Senet_Ayar->state(), Dataset::State::Browse);
        if (answer == Messages::Yes) {
            QCOMPARE(stored("FIRMA").toString(), QStringLiteral("Deniz Ltd."));
            // Yes saves the logo along with FIRMA.
            QVERIFY(!stored("LOGO").toByteArray().isEmpty());
        } else {
            // No discards both the field and the logo.
            QVERIFY(stored("FIRMA").toString().isEmpty());
            QVERIFY(stored("LOGO").isNull());
            QVERIFY(!page->logoBox()->hasImage());
        }
    }

    // Focus leaving the tab for the note file list below counts as leaving it.
    void focusLeavingTheTabAsks()
    {
        TFRMANAFORM &w = openWindow();
        activate(&w);
        w.runCommand("dxBarButton65");
        change("BEDEL", "malen");
        f.msgs->enqueue(Messages::Yes);
        w.noteFileList()->view()->setFocus(Qt::MouseFocusReason);
        // Focus leaving is handled through events, so QTRY waits for the question.
        QTRY_COMPARE(f.msgs->shown().size(), 1);
        QCOMPARE(w.upperPages()->currentIndex(), 0);
        QCOMPARE(stored("BEDEL").toString(), QStringLiteral("malen"));
        // Moving between the tab's own editors asks nothing.
        w.runCommand("dxBarButton65");
        change("KABUL", "z");
        // Moving between the tab's own editors and waiting briefly must not ask again.
        page->editorOf("MAHKEME")->setFocus();
        page->editorOf("FIRMA")->setFocus();
        QTest::qWait(20);
        QCOMPARE(f.msgs->shown().size(), 1);
        QCOMPARE(w.upperPages()->currentIndex(), 2);
        // Cancelling leaves the window clean for cleanup.
        button("cxButton12")->click();
    }

    void enterMovesInTabOrder()
    {
        TFRMANAFORM &w = openWindow();
        activate(&w);
        w.runCommand("dxBarButton65");
        const QList<QWidget *> order = page->tabOrder();
        // Ten widgets: the seven editors, then save, cancel and the logo box.
        QCOMPARE(order.size(), 10);
        for (int i = 0; i < kFields.size(); ++i)
            QCOMPARE(order[i], page->editorOf(kFields[i]));
        QCOMPARE(order[7], button("cxButton11"));
        QCOMPARE(order[8], button("cxButton12"));
        QCOMPARE(order[9], page->logoBox());
        // A change raises the flag, so the test can show that Enter on the last field does not
        // press save.
        change("FIRMA", "Z");
        for (int i = 0; i < kFields.size(); ++i) {
            order[i]->setFocus();
            QTest::keyClick(order[i], Qt::Key_Return);
            // For i = 6 (KABUL), Enter moves the focus to order[7], the save button.
            QCOMPARE(QApplication::focusWidget(), order[i + 1]);
        }
        // From KABUL to "Senet Ayarlarını Kaydet" without pressing it; Tab follows the order too.
        QCOMPARE(w.noteSettingsChanged(), 1);
        QCOMPARE(w.upperPages()->currentIndex(), 2);
        // FIRMA was not committed, so Enter on KABUL did not save.
        QVERIFY(stored("FIRMA").toString().isEmpty());
        page->editorOf("SENEDIM")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), page->editorOf("FIRMA"));
        // Keys other than Enter reach the editor.
        typeText(text("FIRMA"), "Q");
        QVERIFY(text("FIRMA")->text().endsWith(u'Q'));
    }

    void emptyTable()
    {
        f.execCompany("DELETE FROM SENET_AYAR");
        // gen_id with step 0 reads the generator without advancing it.
        const int gen =
            f.committed("select gen_id(gen_senet_ayar_id, 0) from rdb$database").toInt();
        TFRMANAFORM &w = openWindow();
        w.runCommand("dxBarButton65");
        QCOMPARE(f.dm->Tbl_Senet_Ayar->state(), Dataset::State::Insert);
        // With no row, the command inserts one with the next generator value, gen + 1.
        QCOMPARE(f.dm->Tbl_Senet_Ayar->value("ID").toInt(), gen + 1);
        // The new row's combos show the empty entry.
        QCOMPARE(combo("SENEDIM")->currentIndex(), combo("SENEDIM")->count() - 1);
        button("cxButton12")->click();
        QCOMPARE(f.committedCount("senet_ayar"), 0);
        QVERIFY(f.dm->Tbl_Senet_Ayar->isEmpty());
        w.runCommand("dxBarButton65");
        change("SENEDIM", "izin");
        button("cxButton11")->click();
        QCOMPARE(f.committedCount("senet_ayar"), 1);
        // The cancelled insert already used gen + 1, so the saved row gets gen + 2. For example,
        // with gen 5 the cancelled row takes 6 and the saved row 7.
        QCOMPARE(stored("ID").toInt(), gen + 2);
        QCOMPARE(stored("SENEDIM").toString(), QStringLiteral("izin"));
        // Fields never chosen stay NULL.
        QVERIFY(stored("BEDEL").isNull());
    }

    // The logo: any picture is stored as JPEG; a file that is no picture is refused; clearing
    // stores nothing. None of it raises the flag.
    void logoStoredAndCleared_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("jpeg kept") << QByteArray("JPG");
        QTest::newRow("png converted") << QByteArray("PNG");
        QTest::newRow("bmp converted") << QByteArray("BMP");
    }
    void logoStoredAndCleared()
    {
        QFETCH(QByteArray, format);
        TFRMANAFORM &w = openWindow();
        w.runCommand("dxBarButton65");
        const QString path = pictureFile(f.program->path(), format.constData(), QSize(53, 233));
        // Through the box's menu as the user would, the file chooser standing in for the dialog.
        ScriptedFiles files(f.services);
        files.enqueue(path);
        // The box's menu slots are invoked by name, the same path the context menu takes.
        QVERIFY(QMetaObject::invokeMethod(page->logoBox(), "loadRequested"));
        QVERIFY(page->logoBox()->hasImage());
        QCOMPARE(w.noteSettingsChanged(), 0);
        button("cxButton11")->click();
        const QByteArray logo = stored("LOGO").toByteArray();
        // Whatever the source format, the stored bytes begin with the JPEG signature.
        QVERIFY(logo.startsWith("\xFF\xD8\xFF"));
        // A JPEG file is stored byte for byte; other formats are converted.
        if (format == "JPG") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(logo, file.readAll());
        }
        QImage back;
        QVERIFY(back.loadFromData(logo));
        // The picture keeps its 53 × 233 size through the conversion.
        QCOMPARE(back.size(), QSize(53, 233));

        // Saved again under another name, byte for byte.
        const QString copy = f.program->path() + QStringLiteral("/kopya.jpg");
        files.enqueue(copy);
        // Save-as writes the stored bytes unchanged.
        QVERIFY(QMetaObject::invokeMethod(page->logoBox(), "saveAsRequested"));
        QFile saved(copy);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), logo);

        // The tab is reopened after the save, and the logo is shown again from the stored row.
        w.runCommand("dxBarButton65");
        QVERIFY(page->logoBox()->hasImage());
        QVERIFY(QMetaObject::invokeMethod(page->logoBox(), "clearRequested"));
        QVERIFY(!page->logoBox()->hasImage());
        button("cxButton11")->click();
        QVERIFY(stored("LOGO").isNull());

        // Not a picture: a clear message, nothing stored.
        w.runCommand("dxBarButton65");
        const QString junk = f.program->path() + QStringLiteral("/not-a-picture.jpg");
        QFile j(junk);
        QVERIFY(j.open(QIODevice::WriteOnly));
        j.write("this is text");
        j.close();
        // loadLogo refuses a file that is not a picture, with one warning, and LOGO stays NULL.
        QVERIFY(!page->loadLogo(junk));
        QCOMPARE(f.msgs->shown().size(), 1);
        QCOMPARE(f.msgs->shown().first().caption, QStringLiteral("Uyarı"));
        QCOMPARE(f.msgs->shown().first().kind, ScriptedMessages::Kind::Warn);
        QVERIFY(f.dm->Tbl_Senet_Ayar->value("LOGO").isNull());
        button("cxButton12")->click();
    }

    // A value the column cannot hold: the server's error, the tab stays as it is.
    void failedSaveKeepsTheTab()
    {
        TFRMANAFORM &w = openWindow();
        w.runCommand("dxBarButton65");
        // 250 characters is more than MAHKEME can hold, so the server refuses the save.
        change("MAHKEME", QString(250, QLatin1Char('M')));
        button("cxButton11")->click();
        QCOMPARE(f.msgs->shown().size(), 1);
        QCOMPARE(f.msgs->shown().first().kind, ScriptedMessages::Kind::Error);
        QCOMPARE(w.upperPages()->currentIndex(), 2);
        QCOMPARE(w.noteSettingsChanged(), 1);
        // After the error the row stays in edit on the same tab with the flag up, so the user can
        // correct it and save again.
        QVERIFY(f.dm->Tbl_Senet_Ayar->isEditing());
        change("MAHKEME", "Bursa");
        button("cxButton11")->click();
        QCOMPARE(stored("MAHKEME").toString(), QStringLiteral("Bursa"));
        QCOMPARE(w.upperPages()->currentIndex(), 0);
    }

    void savedSettingsAppearOnThePrintedNote()
    {
        auto rapor = std::make_unique<TFrm_DataModule_Rapor>(f.ctx);
        // Both note templates are copied into the program directory's Rapor/Sablon, where the
        // report is prepared from.
        QDir(f.program->path()).mkpath("Rapor/Sablon");
        for (const char *name : {"Senet_A4.fr3", "Senet_A4_Resimli.fr3"})
            QVERIFY(QFile::copy(test::sourceDir() + "/install/Rapor/Sablon/" + name,
                                f.program->path() + "/Rapor/Sablon/" + name));
        f.seedNoteFile("Ödemiş Borçlu", {1500});
        TFRMANAFORM &w = openWindow();
        w.runCommand("dxBarButton65");
        change("SENEDIM", "izin");
        change("FIRMA", "KAVRİN TEKSTİL");
        change("EMRUHAVALE", "miz");
        change("ODEYECEGIM", "miz");
        change("BEDEL", "malen");
        change("MAHKEME", "Eskişehir");
        change("KABUL", "z");
        QVERIFY(page->loadLogo(pictureFile(f.program->path(), "PNG", QSize(106, 476))));
        button("cxButton11")->click();

        // Layout 1 is the plain note; layout 2, used below, is the picture layout.
        prepareNotePrint(*rapor, 1);
        const PreparedReport &r = rapor->frxReport1.prepare();
        QStringList all;
        for (const auto &p : r.pages)
            for (const auto &item : p.items)
                all << item.text;
        // Joining every text item lets the checks find phrases built from the saved choices. For
        // example, SENEDIM "izin" shows up in "senedimizin".
        const QString printed = all.join(u' ');
        for (const char *expected :
             {"senedimizin mukabilinde", "Sayın KAVRİN TEKSTİL veyahut emrühavalemiz",
              "ödeyeceğimiz. Bedeli malen ahzolunmuştur",
              "Eskişehir mahkemelerinin selahiyetini şimdiden kabul eyleriz."})
            QVERIFY2(printed.contains(QString::fromUtf8(expected)), expected);

        // The picture layout carries the logo.
        prepareNotePrint(*rapor, 2);
        const PreparedReport &pic = rapor->frxReport1.prepare();
        bool logoDrawn = false;
        for (const auto &p : pic.pages)
            for (const auto &item : p.items)
                if (item.kind == PageItem::Kind::Picture && item.image >= 0 &&
                    pic.images[size_t(item.image)].size() == QSize(106, 476))
                    logoDrawn = true;
        QVERIFY(logoDrawn);
        // The window is destroyed here, while the report module still exists.
        f.w.reset();
    }

    void generalDefinitionsCommand()
    {
        TFRMANAFORM &w = openWindow();
        bool opened = false;
        // The zero-delay timer fires inside the modal dialog's event loop, which the trigger below
        // enters.
        QTimer::singleShot(0, this, [&] {
            auto *d = qobject_cast<TFrm_Tanimlar *>(QApplication::activeModalWidget());
            opened = d && d->windowTitle() == QStringLiteral("Genel Tanımlar");
            if (d) {
                d->editorOf("TAKIP_NO")->setText("5");
                // setText "5" followed by a typed "0" leaves "50", the value the save stores.
                typeText(d->editorOf("TAKIP_NO"), "0");
                d->save();
            }
        });
        w.action("dxBarButton9")->trigger();
        QVERIFY(opened);
        QCOMPARE(f.committed("select takip_no from tanimlar").toString(), QStringLiteral("50"));
        // Saving the general definitions also writes acilis.ini under the program's Ayarlar
        // folder.
        QVERIFY(QFile::exists(f.program->path() + "/Ayarlar/acilis.ini"));
    }
};

QTEST_MAIN(TestSenetAyar)
#include "test_senetayar.moc"
