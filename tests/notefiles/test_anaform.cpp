// The main window itself: its frame, menus, toolbar, tabs, status bar, clock, show steps,
// exit and the commands that belong to it.
#include "test_notefile_fixture.h"

#include "data/query.h"
#include "platform/cp1254.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "widgets/datagrid.h"
#include "widgets/propertygrid.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

using namespace ks;

namespace {

// A menu or toolbar as "caption|shortcut" lines, "-" for a separator.
QStringList describe(const QList<QAction *> &actions)
{
    QStringList out;
    for (QAction *a : actions) {
        if (a->isSeparator()) {
            out << QStringLiteral("-");
            continue;
        }
        QString line = a->text();
        // The shortcut is appended only when one is set, so entries without a shortcut appear as
        // the bare caption.
        if (!a->shortcut().isEmpty())
            line += QLatin1Char('|') + a->shortcut().toString();
        out << line;
    }
    return out;
}

// Object names of the non-separator actions, in order. Separators are skipped, so the list lines
// up with the menu's commands.
QStringList names(const QList<QAction *> &actions)
{
    QStringList out;
    for (QAction *a : actions)
        if (!a->isSeparator())
            out << a->objectName();
    return out;
}

// Returns the submenu of the first menu-bar entry whose text equals title exactly, or null when
// there is none.
QMenu *topMenu(QMainWindow &w, const QString &title)
{
    for (QAction *a : w.menuBar()->actions())
        if (a->text() == title)
            return a->menu();
    return nullptr;
}

} // namespace

// Each test opens the main window through the fixture, which init sets up afresh and cleanup tears
// down. The checks read the fixture's message recorder, its shell recorder, its seeded note files
// and its committed database rows.
class TestAnaForm : public QObject
{
    Q_OBJECT
    test::MainWindowFixture f;

private Q_SLOTS:
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void frameAndFormats()
    {
        TFRMANAFORM &w = f.open();
        QCOMPARE(w.windowTitle(), QStringLiteral("Kavrin Yazılım - Razev Erevovev Irerazoz 1.0.5"));
        // The window has a minimize button but no maximize button.
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
        // Process-wide Turkish formats.
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
        QCOMPARE(QLocale().groupSeparator(), QStringLiteral("."));
        QCOMPARE(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
        // Placed on the work area.
        QTRY_COMPARE(w.frameGeometry(), w.screen()->availableGeometry());

        QStringList upper, lower;
        for (int i = 0; i < w.upperPages()->count(); ++i)
            upper << w.upperPages()->tabText(i);
        for (int i = 0; i < w.lowerPages()->count(); ++i)
            lower << w.lowerPages()->tabText(i);
        QCOMPARE(upper, (QStringList{"Senet Bilgileri", "Borçlu Bilgileri", "Senet Ayarları"}));
        QCOMPARE(lower, (QStringList{"Senet Borçlu  Listesi", "Vadesi Gelenler Senetler",
                                     "Senetlerin Tümü"}));
        // Both tab sets start on their first page, and each keeps the object name checked next.
        QCOMPARE(w.upperPages()->currentIndex(), 0);
        QCOMPARE(w.lowerPages()->currentIndex(), 0);
        QCOMPARE(w.upperPages()->objectName(), QStringLiteral("cxPageControl1"));
        QCOMPARE(w.lowerPages()->objectName(), QStringLiteral("cxPageControl2"));

        // Left panel: its header and the editor, 251 pixels wide.
        QStringList texts;
        // Only non-empty labels are kept. The header sentence is split across two labels.
        for (QLabel *l : w.findChild<QWidget *>("Panel2")->findChildren<QLabel *>())
            if (!l->text().isEmpty())
                texts << l->text();
        QCOMPARE(texts,
                 (QStringList{"Borçlu Bilgileri :", "Senede ait borçlu ve kefil bilgilerini ",
                              "ekleyebilir veya güncelleyebilirsiniz."}));
        QVERIFY(w.findChild<QWidget *>("cxDBVerticalGrid1"));
        // Panel1's width is also waited for, until it reaches 251 pixels.
        QTRY_COMPARE(w.findChild<QWidget *>("Panel1")->width(), 251);
    }

    // Each row gives a menu title, its items as caption|shortcut with - for a separator, and the
    // object names of its non-separator items in order. For example, Senet Yazdır has 22 items
    // besides separators and 22 names.
    void menus_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("components");
        QTest::newRow("Dosya") << "Dosya" << QStringList{"Kayıt Ekle|F5",
                                                         "Kayıt Değiştir|F6",
                                                         "Kayıt Sil|F7",
                                                         "-",
                                                         "Kaydet|F2",
                                                         "Vazgeç|F3",
                                                         "-",
                                                         "Programdan Çıkış|Esc"}
                               << QStringList{"dxBarButton8", "dxBarButton3", "dxBarButton13",
                                              "dxBarButton1", "dxBarButton2", "dxBarButton5"};
        QTest::newRow("İşlemler") << "İşlemler"
                                  << QStringList{"Senet Ekle (Tek Senet)",
                                                 "Senet Ekle (Sıralı Senet)",
                                                 "-",
                                                 "Senet Sil",
                                                 "Senet Sil Tümü",
                                                 "-",
                                                 "Senet Ödendi",
                                                 "Senet Ödenmedi",
                                                 "-",
                                                 "Tahsilat Ekle",
                                                 "Tahsilat Sil",
                                                 "-",
                                                 "Senet Ayarları"}
                                  << QStringList{"dxBarButton4",  "dxBarButton6",  "dxBarButton15",
                                                 "dxBarButton60", "dxBarButton61", "dxBarButton62",
                                                 "dxBarButton63", "dxBarButton64", "dxBarButton65"};
        QTest::newRow("Senet Yazdır")
            << "Senet Yazdır"
            << QStringList{"Senet A4",
                           "Senet A4 Resimli",
                           "Senet A4 Üçlü",
                           "Senet A4 Üçlü Resimli",
                           "Senet A4 (Döviz)",
                           "Senet A4 Resimli (Döviz)",
                           "-",
                           "Senet A5",
                           "Senet A5 Resimli",
                           "Senet A5 (Döviz)",
                           "Senet A5  Resimli (Döviz)",
                           "-",
                           "Senet Sürekli Form",
                           "Senet Sürekli Form (Döviz)",
                           "-",
                           "Senet Matbu",
                           "Senet Matbu (Döviz)",
                           "-",
                           "Şablon-1",
                           "Şablon-2",
                           "Şablon-3",
                           "Şablon-4",
                           "Şablon-5",
                           "-",
                           "Sözleşme ve Tekli Senet",
                           "Muacceliyet ve Gecikme Faizi Sözleşmesi",
                           "-",
                           "Çıktı Tasarla"}
            << QStringList{"dxBarButton11", "dxBarButton47", "dxBarButton18", "dxBarButton19",
                           "dxBarButton38", "dxBarButton48", "dxBarButton45", "dxBarButton49",
                           "dxBarButton46", "dxBarButton50", "dxBarButton51", "dxBarButton52",
                           "dxBarButton37", "dxBarButton10", "dxBarButton21", "dxBarButton22",
                           "dxBarButton23", "dxBarButton24", "dxBarButton25", "dxBarButton28",
                           "dxBarButton27", "dxBarButton12"};
        QTest::newRow("Rapor") << "Rapor"
                               << QStringList{"Tahsilat Makbuzu",
                                              "Tahsilat Makbuzu (Döviz)",
                                              "-",
                                              "Tahsilat Analiz Raporu",
                                              "Ödeme Planı",
                                              "İhtarname",
                                              "Zarf Yazdır",
                                              "-",
                                              "Vadesi Gelenler Senetler",
                                              "Günlük Rapor",
                                              "Bakiye Listesi",
                                              "-",
                                              "Çıktı Tasarla"}
                               << QStringList{"dxBarButton41", "dxBarButton39", "dxBarButton53",
                                              "dxBarButton40", "dxBarButton54", "dxBarButton55",
                                              "dxBarButton44", "dxBarButton57", "dxBarButton69",
                                              "dxBarButton20"};
        QTest::newRow("Ayarlar") << "Ayarlar"
                                 << QStringList{"Genel Tanımlar", "-", "Firma Tanımları",
                                                "Kullanıcı Tanımları"}
                                 << QStringList{"dxBarButton9", "dxBarButton16", "dxBarButton17"};
        QTest::newRow("Yardım") << "Yardım"
                                << QStringList{"Eğitim Videosu",
                                               "İlk Kullanım Bilgisi",
                                               "-",
                                               "Kavrin Yazılım Web Sayfası",
                                               "Kavrin Yazılım'a E-Mail Gönder",
                                               "-",
                                               "Kavrin Yazılım  Hakkında",
                                               "-",
                                               "Programın Çalıştığı Klasör"}
                                << QStringList{"dxBarButton68", "dxBarButton26", "dxBarButton7",
                                               "dxBarButton66", "dxBarButton14", "dxBarButton67"};
    }
    void menus()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, items);
        QFETCH(QStringList, components);
        // The menu-bar order is checked in every row. Then the row's own menu is compared item by
        // item, and name by name.
        TFRMANAFORM &w = f.open();
        QStringList titles;
        for (QAction *a : w.menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles,
                 (QStringList{"Dosya", "İşlemler", "Senet Yazdır", "Rapor", "Ayarlar", "Yardım"}));
        QMenu *m = topMenu(w, title);
        QVERIFY(m);
        QCOMPARE(describe(m->actions()), items);
        QCOMPARE(names(m->actions()), components);
    }

    void toolbar()
    {
        // Toolbar entries carry captions without shortcuts, and the bar cannot be moved. Its 16
        // entries include 5 separators, which leaves 11 object names.
        TFRMANAFORM &w = f.open();
        QToolBar *bar = w.findChild<QToolBar *>();
        QVERIFY(bar);
        QVERIFY(!bar->isMovable());
        QCOMPARE(describe(bar->actions()),
                 (QStringList{"Kayıt Ekle", "Kayıt Değiştir", "Kayıt Sil", "-", "Kaydet", "Vazgeç",
                              "-", "İşlemler", "-", "Kimlik Sorgula", "Uyarılar", "-",
                              "Senet Yazdır", "Rapor", "-", "Programdan Çıkış"}));
        QCOMPARE(names(bar->actions()),
                 (QStringList{"dxBarLargeButton8", "dxBarLargeButton3", "dxBarLargeButton11",
                              "dxBarLargeButton1", "dxBarLargeButton2", "dxBarLargeButton4",
                              "dxBarLargeButton15", "dxBarLargeButton6", "dxBarLargeButton9",
                              "dxBarLargeButton7", "dxBarLargeButton5"}));
        // The three drop-downs carry exactly the menus of the same name; a press opens them.
        for (const auto &[button, menu] : {std::pair{"dxBarLargeButton4", "İşlemler"},
                                           std::pair{"dxBarLargeButton9", "Senet Yazdır"},
                                           std::pair{"dxBarLargeButton7", "Rapor"}}) {
            // The drop-down's menu must be the very QMenu of the menu-bar entry, compared as a
            // pointer, and triggering the action must show it. Hiding it afterwards leaves no menu
            // open for the next pair.
            QAction *a = w.action(QString::fromUtf8(button));
            QCOMPARE(a->menu(), topMenu(w, QString::fromUtf8(menu)));
            QVERIFY(a->isEnabled());
            a->trigger();
            QTRY_VERIFY(a->menu()->isVisible());
            a->menu()->hide();
        }
    }

    // Commands of later parts are present but disabled until attached.
    void laterCommandsWaitDisabled()
    {
        // The first group is disabled and the second already works. The cxButton13 button starts
        // disabled too.
        TFRMANAFORM &w = f.open();
        for (const char *name : {"dxBarButton11", "dxBarButton41", "dxBarButton9", "dxBarButton68",
                                 "dxBarButton65", "dxBarLargeButton6", "dxBarButton6"})
            QVERIFY2(!w.action(QString::fromLatin1(name))->isEnabled(), name);
        for (const char *name : {"dxBarButton8", "dxBarButton1", "dxBarButton5", "dxBarButton4",
                                 "dxBarButton63", "dxBarLargeButton8", "dxBarLargeButton15"})
            QVERIFY2(w.action(QString::fromLatin1(name))->isEnabled(), name);
        QVERIFY(!w.findChild<QToolButton *>("cxButton13")->isEnabled());

        // Attaching a handler enables its command. DueNotesWindow adds 1 through dxBarLargeButton6
        // and AverageMaturity adds 10 through cxButton13, so 11 proves that each ran exactly once.
        int opened = 0;
        w.setCommandHandler(CommandId::DueNotesWindow, [&] { ++opened; });
        QVERIFY(w.action(QStringLiteral("dxBarLargeButton6"))->isEnabled());
        w.action(QStringLiteral("dxBarLargeButton6"))->trigger();
        w.setCommandHandler(CommandId::AverageMaturity, [&] { opened += 10; });
        QVERIFY(w.findChild<QToolButton *>("cxButton13")->isEnabled());
        w.findChild<QToolButton *>("cxButton13")->click();
        QCOMPARE(opened, 11);

        // The instalment plan window comes through its own setter, on both of its triggers.
        w.setOpenInstalmentPlan([&] { opened += 100; });
        QVERIFY(w.action(QStringLiteral("dxBarButton6"))->isEnabled());
        w.action(QStringLiteral("SralSenetEkle1"))->trigger();
        QCOMPARE(opened, 11); // no note file yet: a message instead
        QCOMPARE(f.msgs->shown().size(), 1);
        QCOMPARE(f.msgs->shown().first().caption, QStringLiteral("Uyarı"));
    }

    // An exception escaping a command becomes a message box with its text; the command stops.
    void errorsOfCommandsAreShown()
    {
        TFRMANAFORM &w = f.open();
        // after would turn true only if the throw did not end the handler, so it must stay false.
        bool after = false;
        w.setCommandHandler(CommandId::CollectionReceipt, [&] {
            throw Error(QStringLiteral("Şablon dosyası bulunamadı."));
            after = true;
        });
        // The window catches the Error thrown by the CollectionReceipt handler and shows its text
        // as exactly one error message.
        w.action(QStringLiteral("dxBarButton41"))->trigger();
        QVERIFY(!after);
        QCOMPARE(f.msgs->shown().size(), 1);
        QCOMPARE(f.msgs->shown().first().kind, Messages::Kind::Error);
        QCOMPARE(f.msgs->shown().first().text, QStringLiteral("Şablon dosyası bulunamadı."));
    }

    void statusBar_data()
    {
        // The 20-character company gives a panel of 10*20+50 = 250 pixels. ÖZGÜR ŞAHİN has 11
        // characters, so its user panel is 160 pixels.
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("user");
        QTest::newRow("short") << "DEMO"
                               << "ADMIN";
        QTest::newRow("20 characters") << "ABCDEFGHIJKLMNOPQRST"
                                       << "ÖZGÜR ŞAHİN";
    }
    void statusBar()
    {
        QFETCH(QString, company);
        QFETCH(QString, user);
        // Sets the fixture up again with this row's user and company before the window opens.
        f.setUp(user, company);
        TFRMANAFORM &w = f.open();
        // Expected widths and texts of panels 0 to 6. Panels 4 and 5 grow by 10 pixels per
        // character plus 50, so DEMO gives 90 and ADMIN gives 100.
        const QList<QPair<int, QString>> expected = {
            {145, "Kavrin Zevud Urazudaz 1.0.5"},
            {115, QString()},
            {115, QString()},
            {50, QString()},
            {10 * int(company.size()) + 50, "Aktif Firma: " + company},
            {10 * int(user.size()) + 50, "Kullanıcı: " + user},
            {250, QString()},
        };
        for (int i = 0; i < expected.size(); ++i) {
            QLabel *p = w.statusPanel(i);
            QVERIFY(p);
            QCOMPARE(p->width(), expected[i].first);
            // Panels 1 and 2 are only checked loosely below: one text must contain a dot and the
            // other an at sign.
            if (i != 1 && i != 2)
                QCOMPARE(p->text(), expected[i].second);
        }
        QVERIFY(w.statusPanel(1)->text().contains('.'));
        QVERIFY(w.statusPanel(2)->text().contains('@'));
        if (company.size() == 20)
            QCOMPARE(w.statusPanel(4)->width(), 250);
        // Panel 7 lies beyond the expected list. It is the clock, right-aligned and at least 100
        // pixels wide.
        QVERIFY(w.statusPanel(7)->alignment() & Qt::AlignRight);
        QVERIFY(w.statusPanel(7)->width() >= 100);
    }

    void clock()
    {
        TFRMANAFORM &w = f.open();
        // Clearing the panel first proves that the clock writes it again within 3 seconds, so the
        // test never reads a value left from before.
        w.statusPanel(7)->clear();
        QTRY_VERIFY_WITH_TIMEOUT(!w.statusPanel(7)->text().isEmpty(), 3000);
        // The text is two digit pairs and a four-digit year separated by dots, two spaces, then
        // the time. Only the year is compared against today's date.
        static const QRegularExpression re(
            QStringLiteral(R"(^(\d\d)\.(\d\d)\.(\d{4})  \d\d:\d\d:\d\d$)"));
        const auto m = re.match(w.statusPanel(7)->text());
        QVERIFY2(m.hasMatch(), qPrintable(w.statusPanel(7)->text()));
        QCOMPARE(m.captured(3).toInt(), QDate::currentDate().year());
    }

    void showStepsOpenEverything()
    {
        // Seeds ZEYNEP with ID 7 and one note, and ALİ with ID 9, two notes and one collection, as
        // the counts below confirm.
        f.seedNoteFile(QStringLiteral("ZEYNEP"), {100}, {}, 7);
        f.seedNoteFile(QStringLiteral("ALİ"), {200, 300}, {50}, 9);
        TFRMANAFORM &w = f.open();
        for (Dataset *ds : {f.dm->Tbl_Senet_Borclu, f.dm->Tbl_Senet_Tutar, f.dm->Tbl_Senet_Tahsilat,
                            f.dm->Tbl_Tanimlar, f.dm->Tbl_Senet_Ayar})
            QVERIFY2(ds->isActive(), qPrintable(ds->objectName()));
        // The dataset starts on its first note file (by ID); the list sorts by name.
        QCOMPARE(f.dm->Tbl_Senet_Borclu->value(QStringLiteral("ID")).toInt(), 7);
        QCOMPARE(f.dm->Tbl_Senet_Tutar->recordCount(), 1);
        QTableView *list = w.noteFileList()->view();
        QCOMPARE(list->objectName(), QStringLiteral("cxGrid2DBBandedTableView1"));
        QCOMPARE(list->model()->index(0, 1).data().toString(), QStringLiteral("ALİ"));
        QCOMPARE(list->currentIndex().row(), 1);
        // Opening the window leaves both change counters at 0.
        QCOMPARE(w.noteFileChanged(), 0);
        QCOMPARE(w.noteSettingsChanged(), 0);
        // The debtor column's footer shows 2, one per seeded note file.
        QCOMPARE(w.noteFileList()->footerText(QStringLiteral("cxGrid2DBBandedTableView1BORCLU")),
                 QStringLiteral("2"));

        // The list is the navigator: a click makes its row the current note file.
        list->setCurrentIndex(list->model()->index(0, 1));
        QCOMPARE(f.dm->Tbl_Senet_Borclu->value(QStringLiteral("ID")).toInt(), 9);
        QCOMPARE(f.dm->Tbl_Senet_Tutar->recordCount(), 2);
        QCOMPARE(f.dm->Tbl_Senet_Tahsilat->recordCount(), 1);
    }

    void noteFileListColumns()
    {
        TFRMANAFORM &w = f.open();
        QTableView *v = w.noteFileList()->view();
        QStringList captions;
        // Hidden columns are skipped. The first visible column has an empty header.
        for (int c = 0; c < v->model()->columnCount(); ++c)
            if (!v->isColumnHidden(c))
                captions << v->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(captions, (QStringList{"", "Borçlu Adı", "Kefil Adı", "Özel Kod", "T.C. No",
                                        "Adres", "Adres Devamı", "Vergi Dairesi", "Vergi No",
                                        "Telefon 1", "Telefon 2"}));
        // The list is read-only and selects whole rows.
        QCOMPARE(v->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(v->selectionBehavior(), QAbstractItemView::SelectRows);
    }

    void specialCodes_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("items");
        // Rows cover a missing file, an empty file, and a code page 1254 file with CRLF lines. The
        // blank line in that file stays as an empty item.
        QTest::newRow("missing: created empty") << false << QByteArray() << QStringList{};
        QTest::newRow("empty file") << true << QByteArray() << QStringList{};
        QTest::newRow("lines in file order, code page 1254")
            << true << toCp1254(QStringLiteral("PEŞİN\r\n\r\nÖZEL MÜŞTERİ\r\nBAYİ\r\n"))
            << QStringList{"PEŞİN", "", "ÖZEL MÜŞTERİ", "BAYİ"};
    }
    void specialCodes()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, items);
        // Ozel_Kod.ini in the program's Ayarlar folder feeds the drop-down of the OZEL_KOD row.
        const QString path = f.program->filePath(QStringLiteral("Ayarlar/Ozel_Kod.ini"));
        if (exists) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        TFRMANAFORM &w = f.open();
        PropertyGrid *g = w.noteFileEditor();
        QCOMPARE(g->dropDownItems(g->rowOfField(QStringLiteral("OZEL_KOD"))), items);
        // A missing file is created empty, and an existing one keeps the size of the bytes
        // written, 0 for a created file. No message is shown in any row.
        QVERIFY(QFile::exists(path));
        QCOMPARE(QFileInfo(path).size(), qint64(content.size()));
        QVERIFY(f.msgs->shown().isEmpty());
    }

    // Without an Ayarlar folder the file can neither be read nor made: the error is shown and
    // the window still opens its datasets.
    void specialCodesCannotBeCreated()
    {
        // Without the Ayarlar folder, Ozel_Kod.ini can be neither read nor created.
        QDir(f.program->filePath(QStringLiteral("Ayarlar"))).removeRecursively();
        TFRMANAFORM &w = f.open();
        QCOMPARE(f.msgs->shown().size(), 1);
        QCOMPARE(f.msgs->shown().first().kind, Messages::Kind::Error);
        QVERIFY(f.msgs->shown().first().text.contains(QStringLiteral("Ozel_Kod.ini")));
        QVERIFY(f.dm->Tbl_Senet_Borclu->isActive());
        // The change counter is still 0 after the error is shown.
        QCOMPARE(w.noteFileChanged(), 0);
    }

    void startupSwitches_data()
    {
        // Each row gives the DURUM values for VADE_LISTE and KULLANIM (empty means the key is not
        // written) and the windows that open. Only the exact text True counts, and the due list
        // opens before the guide.
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("guide");
        QTest::addColumn<QString>("opened");
        QTest::newRow("none") << QString() << QString() << "";
        QTest::newRow("both, due first") << "True"
                                         << "True"
                                         << "due,guide";
        QTest::newRow("lower case does not count") << "true"
                                                   << "True"
                                                   << "guide";
        QTest::newRow("False") << "False"
                               << "False"
                               << "";
    }
    void startupSwitches()
    {
        QFETCH(QString, due);
        QFETCH(QString, guide);
        QFETCH(QString, opened);
        // Acilis.ini holds both switches. A key is written only when the row gives a value for it.
        IniFile ini(f.program->filePath(QStringLiteral("Ayarlar/Acilis.ini")));
        if (!due.isEmpty())
            ini.write(QStringLiteral("VADE_LISTE"), QStringLiteral("DURUM"), due);
        if (!guide.isEmpty())
            ini.write(QStringLiteral("KULLANIM"), QStringLiteral("DURUM"), guide);
        TFRMANAFORM &w = f.open();
        // The switches are read back as the raw text, so lower-case true is kept as written but
        // does not open its window.
        QCOMPARE(w.startupSwitch(), due);
        QCOMPARE(w.guideSwitch(), guide);
        QStringList seen;
        // The two callbacks record the order in which openStartupWindows calls them.
        w.setStartupWindows([&] { seen << "due"; }, [&] { seen << "guide"; });
        w.openStartupWindows();
        QCOMPARE(seen.join(','), opened);
    }

    void identityQuery()
    {
        TFRMANAFORM &w = f.open();
        // dxBarLargeButton15 opens exactly one URL through the shell.
        w.action(QStringLiteral("dxBarLargeButton15"))->trigger();
        QCOMPARE(f.shellRec->calls().size(), 1);
        QCOMPARE(f.shellRec->calls().first().kind, RecordingShell::Kind::Url);
        QCOMPARE(f.shellRec->calls().first().target,
                 QStringLiteral("https://tckimlik.nvi.gov.tr/Web/QueryIdentityNumber.aspx"));
    }

    void exitAnsweredNoChangesNothing()
    {
        // A No to the exit question leaves everything as it was. No backup is offered, the window
        // stays visible and connected, the change flag stays 1, and both seeded print marks stay
        // True in the database.
        f.seedNoteFile(QStringLiteral("ALİ"), {100, 200});
        TFRMANAFORM &w = f.open();
        int backups = 0;
        w.setOfferBackup([&] { ++backups; });
        w.setNoteFileChanged(1);
        // Queued answers are taken by the message boxes in the order they appear.
        f.msgs->enqueue(Messages::No);
        w.action(QStringLiteral("dxBarButton5"))->trigger();
        QCOMPARE(f.msgs->texts(), QStringList{"Programdan çıkmak istiyor musunuz?"});
        QCOMPARE(f.msgs->shown().first().caption, QStringLiteral("Uyarı"));
        QCOMPARE(f.msgs->shown().first().icon, Messages::Information);
        QCOMPARE(backups, 0);
        QVERIFY(w.isVisible());
        QVERIFY(f.dm->Database->isConnected());
        QVERIFY(f.dm->Tbl_Senet_Tutar->isActive());
        QCOMPARE(w.noteFileChanged(), 1);
        QCOMPARE(f.committedCount(QStringLiteral("SENET_TUTAR where YAZDIR = 'True'")), 2);
    }

    void exitAnsweredYes_data()
    {
        // The save question appears only when the change flag is set. Its answer decides whether
        // the edited debtor name ALİ VELİ is committed.
        QTest::addColumn<int>("changed");
        QTest::addColumn<bool>("saveAnswer");
        QTest::addColumn<QString>("debtorAfter");
        QTest::newRow("nothing changed: no save question") << 0 << false << "ALİ";
        QTest::newRow("changed, saved") << 1 << true << "ALİ VELİ";
        QTest::newRow("changed, not saved") << 1 << false << "ALİ";
    }
    void exitAnsweredYes()
    {
        QFETCH(int, changed);
        QFETCH(bool, saveAnswer);
        QFETCH(QString, debtorAfter);
        const qint64 id = f.seedNoteFile(QStringLiteral("ALİ"), {100, 200});
        f.seedNoteFile(QStringLiteral("VELİ"), {300});
        TFRMANAFORM &w = f.open();
        QStringList order;
        // The backup offer records whether the database was still connected when it ran. The test
        // expects it to run only after disconnecting.
        w.setOfferBackup([&] {
            order << (f.dm->Database->isConnected() ? "backup while connected" : "backup");
        });
        if (changed) {
            // Edits ALİ's debtor name and posts it, then marks the note file changed. The
            // not-saved row shows that posting alone does not reach the committed data.
            Dataset *b = f.dm->Tbl_Senet_Borclu;
            QVERIFY(b->locate(QStringLiteral("ID"), id));
            b->edit();
            b->setValue(QStringLiteral("BORCLU"), QStringLiteral("ALİ VELİ"));
            b->post();
            w.setNoteFileChanged(1);
        }
        f.msgs->enqueue(Messages::Yes);
        // The second answer is used only when the save question appears.
        f.msgs->enqueue(saveAnswer ? Messages::Yes : Messages::No);
        w.action(QStringLiteral("dxBarLargeButton5"))->trigger();

        QStringList expected{"Programdan çıkmak istiyor musunuz?"};
        if (changed)
            expected << "Yaptığınız değişiklikleri kaydetmek istiyor musunuz?";
        QCOMPARE(f.msgs->texts(), expected);
        // The backup runs exactly once, after the database has been closed.
        QCOMPARE(order, QStringList{"backup"});
        QVERIFY(!f.dm->Database->isConnected());
        for (Dataset *ds : {f.dm->Tbl_Senet_Borclu, f.dm->Tbl_Senet_Tutar, f.dm->Tbl_Senet_Tahsilat,
                            f.dm->Tbl_Tanimlar, f.dm->Tbl_Senet_Ayar})
            QVERIFY(!ds->isActive());
        QVERIFY(!w.isVisible());
        // Every print mark cleared and committed; the note file as the save question decided.
        QCOMPARE(f.committedCount(QStringLiteral("SENET_TUTAR where YAZDIR = 'True'")), 0);
        // 3 is ALİ's two notes plus VELİ's one note, all reset to False.
        QCOMPARE(f.committedCount(QStringLiteral("SENET_TUTAR where YAZDIR = 'False'")), 3);
        QCOMPARE(
            f.committed(QStringLiteral("select BORCLU from SENET_BORCLU where ID = %1").arg(id))
                .toString(),
            debtorAfter);
    }

    // A failure while leaving (here: the company database is already gone) is shown and the
    // window stays.
    void exitStopsAtAFailingStep()
    {
        TFRMANAFORM &w = f.open();
        int backups = 0;
        w.setOfferBackup([&] { ++backups; });
        // Closing the dataset and disconnecting makes a leaving step fail. The two messages are
        // the exit question and the error.
        f.dm->Tbl_Senet_Borclu->close();
        f.dm->Database->disconnect();
        f.msgs->enqueue(Messages::Yes);
        w.action(QStringLiteral("dxBarButton5"))->trigger();
        QCOMPARE(f.msgs->shown().size(), 2);
        QCOMPARE(f.msgs->shown().last().kind, Messages::Kind::Error);
        QCOMPARE(backups, 0);
        QVERIFY(w.isVisible());
    }

    // The close box ends without question, reset or backup.
    void closeBoxEndsAtOnce()
    {
        f.seedNoteFile(QStringLiteral("ALİ"), {100});
        TFRMANAFORM &w = f.open();
        int backups = 0;
        w.setOfferBackup([&] { ++backups; });
        // close() returns true without any message or backup offer, and the one seeded print mark
        // stays True in the database.
        QVERIFY(w.close());
        QVERIFY(f.msgs->shown().isEmpty());
        QCOMPARE(backups, 0);
        QCOMPARE(f.committedCount(QStringLiteral("SENET_TUTAR where YAZDIR = 'True'")), 1);
    }
};

// QTEST_MAIN creates the application object that the window's widgets need.
QTEST_MAIN(TestAnaForm)
#include "test_anaform.moc"
