// The first-use guide, the about window and the help links.
#include "admin/Hakkinda.h"
#include "admin/helplinks.h"
#include "admin/kullanim.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/shell.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace ks;
using namespace Qt::StringLiterals;

namespace {

// Records, at the moment a box is shown, how many shell requests had been made already.
class OrderMessages : public ScriptedMessages
{
public:
    // Keeps only a reference to the shell, so the shell must outlive this object; in helpLinks it
    // is declared first and so is destroyed last.
    OrderMessages(Services &services, const RecordingShell &shell)
        : ScriptedMessages(services), m_shell(shell)
    {
    }
    // One entry per box, in the order the boxes were shown; for example, {0} means a single box
    // came up before any shell request was made.
    QList<qsizetype> shellCallsBefore;

protected:
    void show(Kind kind, QWidget *parent, const QString &text, const QString &caption,
              Icon icon) override
    {
        // The count is taken before delegating, so requests made while the box is up are not
        // included.
        shellCallsBefore << m_shell.calls().size();
        // Delegating keeps the scripted behaviour, such as recording the box in shown(),
        // unchanged.
        ScriptedMessages::show(kind, parent, text, caption, icon);
    }

private:
    const RecordingShell &m_shell;
};

} // namespace

// init gives each test function, and each data row, a new empty program folder, so no settings
// file carries over from one test to the next.
class TestKullanim : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> program;
    Services services;
    // attachServices in init ties services to this widget; windows built with host as their
    // parent, or given host, reach the recorders through it.
    QWidget host; // carries the services, as the main window does

    // Builds a new IniFile on each call, under the program folder that init set up.
    IniFile acilis() const { return IniFile(settingsFile(u"acilis.ini"_s)); }
    // findChild returns null when no child has this object name, so a renamed box makes the test
    // crash instead of failing cleanly.
    QCheckBox *box(QDialog &w) { return w.findChild<QCheckBox *>(u"cxCheckBox1"_s); }

private Q_SLOTS:
    // The program folder is pointed at the temporary directory before the Ayarlar subfolder is
    // created and before any window is built.
    void init()
    {
        program = std::make_unique<QTemporaryDir>();
        setProgramDirForTests(program->path());
        QDir(program->path()).mkdir(u"Ayarlar"_s);
        attachServices(&host, &services);
    }
    void cleanup()
    {
        // The path is cleared before the directory is deleted, so nothing is left pointing at a
        // removed folder.
        setProgramDirForTests(QString());
        program.reset();
    }

    void guideTexts()
    {
        TFrm_Kullanim w;
        QCOMPARE(w.windowTitle(), u"Program İlk Kullanım Bilgisi"_s);
        QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(w.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QStringList texts;
        // Only labels with text are collected, in findChildren order, so the list comparison below
        // also checks their order.
        for (const QLabel *l : w.findChildren<QLabel *>())
            if (!l->text().isEmpty())
                texts << l->text();
        const QStringList expected = {
            u"İlk Kullanım Bilgisi :"_s,
            u"1- Programın ilk kullanımında öncelikle \"Senet Ayarları\" bölümünden senet alacaklı "
            "ve gerekli bilgilerin girşini yapınız."_s,
            u"2- Yeni senet düzenlemek için \"Kayıt Ekle\" butonuna tıklayınız. Borçlu bilgileri "
            u"ve "
            "kefil bilgilerini giriş yapınız."_s,
            u"3- Tekli veya sıralı senet eklemek için \"Yeni Senet Ekle\" butonuna tıklayınız."_s,
            u"4- Girişi tamamlanan senetleri yazdırmak için \"Senet Yazdır\" butona tıklayıp size "
            "uygun senet şablonundan çıktı alabilirsiniz."_s,
            u"5- Raporlama ve diğer özellikler için menüleri kullanabilirsiniz."_s};
        QCOMPARE(texts, expected);
        QCOMPARE(w.findChild<QPushButton *>(u"cxButton2"_s)->text(),
                 u"Senet ayarları\niçin tıklayınız."_s);
        QCOMPARE(w.findChild<QPushButton *>(u"cxButton1"_s)->text(), u"&Kapat"_s);
        QCOMPARE(box(w)->text(), u"Açılışta bu ekranı göster"_s);
    }

    void switchReadOnShow_data()
    {
        // Only the exact "True" ticks the box; lower case, False, an empty value and a missing key
        // all leave it clear.
        QTest::addColumn<QString>("stored"); // "<none>": no key at all
        QTest::addColumn<bool>("ticked");
        QTest::newRow("no file") << "<none>" << false;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("False") << "False" << false;
        QTest::newRow("lower case") << "true" << false;
        QTest::newRow("empty") << "" << false;
    }

    void switchReadOnShow()
    {
        QFETCH(QString, stored);
        QFETCH(bool, ticked);
        if (stored != "<none>"_L1)
            acilis().write(u"KULLANIM"_s, u"DURUM"_s, stored);
        TFrm_Kullanim w;
        // The box is set to the opposite of the expected state first, so the check proves that
        // show() reads the file rather than keeping a default.
        box(w)->setChecked(!ticked);
        w.show();
        QCOMPARE(box(w)->isChecked(), ticked);
    }

    void everyCloseWritesTheSwitch_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("ticked");
        // Four ways of closing, times two box states, gives eight rows.
        for (const char *how : {"Kapat", "Esc", "close box", "note settings"}) {
            QTest::addRow("%s, ticked", how) << QString::fromLatin1(how) << true;
            QTest::addRow("%s, clear", how) << QString::fromLatin1(how) << false;
        }
    }

    void everyCloseWritesTheSwitch()
    {
        QFETCH(QString, how);
        QFETCH(bool, ticked);
        // An unrelated key is written into the same file, so the test can check that writing DURUM
        // keeps it.
        acilis().write(u"ACILIS"_s, u"FIRMA"_s, u"DEMO"_s);
        int settingsShown = 0;
        bool guideOpenThen = false;
        // The callback records how often the settings action ran and whether the guide was still
        // visible at that moment; only the "note settings" button should call it, and it runs
        // while the guide is still open.
        TFrm_Kullanim w([&] {
            ++settingsShown;
            guideOpenThen = w.isVisible();
        });
        w.show();
        // No DURUM key exists yet, so the box starts clear.
        QVERIFY(!box(w)->isChecked());
        box(w)->setChecked(ticked);
        if (how == "Kapat"_L1)
            w.findChild<QPushButton *>(u"cxButton1"_s)->click();
        else if (how == "Esc"_L1)
            QTest::keyClick(&w, Qt::Key_Escape);
        else if (how == "close box"_L1)
            w.close();
        else
            w.findChild<QPushButton *>(u"cxButton2"_s)->click();

        QVERIFY(!w.isVisible());
        QCOMPARE(acilis().read(u"KULLANIM"_s, u"DURUM"_s), ticked ? u"True"_s : u"False"_s);
        QCOMPARE(acilis().read(u"ACILIS"_s, u"FIRMA"_s), u"DEMO"_s);
        QCOMPARE(settingsShown, how == "note settings"_L1 ? 1 : 0);
        QCOMPARE(guideOpenThen, how == "note settings"_L1);
        // readGuideSwitch must agree with the raw value in the file.
        QCOMPARE(readGuideSwitch(), ticked ? u"True"_s : u"False"_s);
    }

    void unwritableSwitchIsReportedAndTheGuideCloses()
    {
        // A directory named acilis.ini makes the file impossible to write, which forces the error
        // path.
        QDir(settingsDir()).mkdir(u"acilis.ini"_s);
        ScriptedMessages messages(services);
        // There is no settings callback; host is passed as the parent so that the error box can
        // reach the recorders.
        TFrm_Kullanim w({}, &host);
        w.show();
        w.findChild<QPushButton *>(u"cxButton1"_s)->click();
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().first().kind, Messages::Kind::Error);
        // The guide still closes after reporting the error.
        QVERIFY(!w.isVisible());
    }

    void about()
    {
        QWidget main;
        main.setGeometry(100, 100, 1000, 700);
        TFRMHAKKINDA w(&main);
        QCOMPARE(w.windowTitle(), u"Hakkında"_s);
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        auto *list = w.findChild<QTableWidget *>();
        QVERIFY(!list->showGrid());
        QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
        QStringList captions, values;
        for (int r = 0; r < list->rowCount(); ++r) {
            captions << list->item(r, 0)->text();
            values << list->item(r, 1)->text();
        }
        QCOMPARE(captions, (QStringList{u"Ürün Adı"_s, u"Ürün Sürümü"_s, u"E-Mail"_s,
                                        u"Web Adresi"_s, u"Gsm No"_s, u"Telefon"_s}));
        QCOMPARE(values.first(), u": KAVRIN ZUZUR EDADEDUV OZOVEZUR"_s);
        QCOMPARE(values.at(1), u": 1.0.5"_s);
        // Each value must have at least two characters after the ": " prefix, so no row is blank.
        for (const QString &v : values)
            QVERIFY2(v.startsWith(u": "_s) && v.size() > 3, qPrintable(v));
        QVERIFY(values.at(2).contains(u'@'));
        QCOMPARE(w.findChild<QPushButton *>(u"cxButton1"_s)->text(), u"&Tamam"_s);
        w.show();
        // Escape and the Tamam button must each hide the window; show() is called again between
        // the two checks.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        w.show();
        w.findChild<QPushButton *>(u"cxButton1"_s)->click();
        QVERIFY(!w.isVisible());
    }

    void helpLinks()
    {
        RecordingShell shell;
        OrderMessages messages(services, shell);
        // Each of the three calls makes exactly one shell request, in call order, and shows no
        // box.
        help::openTrainingVideo();
        help::openWebSite();
        help::mailMaker();
        QCOMPARE(shell.calls().size(), 3);
        QCOMPARE(shell.calls()[0].kind, RecordingShell::Kind::File);
        QCOMPARE(shell.calls()[0].target, program->path() + u"/Tanitim.EXE"_s);
        // The temporary program folder holds no such file, so the recording shell reports it as
        // not opened.
        QVERIFY(!shell.calls()[0].opened);
        QCOMPARE(shell.calls()[1].kind, RecordingShell::Kind::Url);
        QVERIFY(shell.calls()[1].target.contains(u"kavrinyazilim"_s));
        QCOMPARE(shell.calls()[2].kind, RecordingShell::Kind::Mail);
        QVERIFY(shell.calls()[2].target.contains(u'@'));
        QCOMPARE(shell.calls()[2].subject, u"Kavrin Yazilim Senet Programi Hakkinda..."_s);
        // mailUrl builds the address and subject into a URL with the mailto scheme.
        QCOMPARE(Shell::mailUrl(shell.calls()[2].target, shell.calls()[2].subject).scheme(),
                 u"mailto"_s);
        QVERIFY(messages.shown().isEmpty());

        // The folder: the message first, the folder opened only after it.
        shell.clear();
        // The box shows the folder path with a trailing '/'; shellCallsBefore of {0} proves that
        // the folder was opened only after the box.
        help::showProgramFolder(&host);
        QCOMPARE(messages.shown().size(), 1);
        const auto &box = messages.shown().first();
        QCOMPARE(box.text, u"Programın Çalıştığı Klasör :\n"_s + program->path() + u'/');
        QCOMPARE(box.caption, u"Bilgi"_s);
        QCOMPARE(box.icon, Messages::Information);
        QCOMPARE(messages.shellCallsBefore, QList<qsizetype>{0});
        QCOMPARE(shell.calls().size(), 1);
        QCOMPARE(shell.calls()[0].kind, RecordingShell::Kind::Folder);
        QVERIFY(shell.calls()[0].opened);
    }

    void modalWindowsFromTheMenu()
    {
        // Both windows run modally and are gone after closing.
        int guides = 0;
        // The zero-delay timer fires inside the modal loop that showFirstUseGuide starts, so the
        // lambda finds the guide as the active modal widget; called directly after, it would run
        // only once the dialog had already closed.
        QTimer::singleShot(0, this, [&] {
            auto *w = qobject_cast<TFrm_Kullanim *>(QApplication::activeModalWidget());
            QVERIFY(w);
            ++guides;
            w->findChild<QCheckBox *>(u"cxCheckBox1"_s)->setChecked(true);
            // Escape closes the guide with the box ticked, so the switch read afterwards is
            // "True".
            QTest::keyClick(w, Qt::Key_Escape);
        });
        help::showFirstUseGuide(nullptr, {});
        QCOMPARE(guides, 1);
        QCOMPARE(readGuideSwitch(), u"True"_s);

        QTimer::singleShot(0, this, [] {
            auto *w = qobject_cast<TFRMHAKKINDA *>(QApplication::activeModalWidget());
            QVERIFY(w);
            w->findChild<QPushButton *>(u"cxButton1"_s)->click();
        });
        help::showAbout(nullptr);
        // Once showAbout returns, no modal window remains.
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TestKullanim)
#include "test_kullanim.moc"
