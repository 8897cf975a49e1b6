// Program start from the outside: the sign-in runs modally, a sign-in leads into the main
// window's message loop, a cancel ends the program without a company.
#include "girisfixture.h"

#include "startup/programstart.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

using namespace ks;
using namespace Qt::StringLiterals;

// Runs the whole program start through runProgram() with hooks in ProgramStart. The hooks record
// the order of steps, act on the modal sign-in window through a zero-delay timer, and count or
// supply the main window. createReportModule is called after both database modules exist, and the
// tests rely on this: they read the Session it receives while the sign-in is showing. A cancel
// must end with result 0, no main window and the company database closed. A sign-in must connect
// the company, run until the main window closes, and release the report module only at the end.
class TestGirisStart : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::GirisFixture> fx;

    // Acts on the sign-in window once it runs modally.
    static void whenSignInShows(const std::function<void(TFrm_Giris &)> &act)
    {
        // A zero timer fires only once an event loop runs. runProgram shows the sign-in modally,
        // so the callback finds it as the active modal widget; qFatal ends the run if it is
        // missing.
        QTimer::singleShot(0, qApp, [act] {
            auto *w = qobject_cast<TFrm_Giris *>(QApplication::activeModalWidget());
            if (!w)
                qFatal("the sign-in window is not running modally");
            act(*w);
        });
    }

private Q_SLOTS:
    void init() { fx = std::make_unique<test::GirisFixture>(); }
    void cleanup() { fx.reset(); }

    // seen is set by createReportModule before the sign-in shows, which the callback depends on
    // when it dereferences it.
    void cancelEndsTheProgram()
    {
        Session *seen = nullptr;
        // Starts as true, so the check further down proves the callback really saw the company
        // database closed.
        bool companyOpened = true;
        whenSignInShows([&](TFrm_Giris &w) {
            QVERIFY(w.isModal());
            companyOpened = seen->data->Database->isConnected();
            QVERIFY(seen->firma->IBDatabase->isConnected());
            // cxButton2 is pressed here as the cancel button.
            w.findChild<QPushButton *>(u"cxButton2"_s)->click();
        });
        ProgramStart start;
        int opened = 0;
        // Returns no window and only counts calls; after a cancel the count must stay 0.
        start.openMainWindow = [&](Session &) -> QWidget * {
            ++opened;
            return nullptr;
        };
        bool modulesFirst = false;
        start.createReportModule = [&](Session &ctx) -> std::unique_ptr<QObject> {
            // Made after the two database modules.
            seen = &ctx;
            modulesFirst = ctx.firma && ctx.data;
            return {};
        };
        start.credentials = &fx->store;
        // A cancelled sign-in still ends the program with exit code 0.
        QCOMPARE(runProgram(*qApp, start), 0);
        QCOMPARE(opened, 0);
        QVERIFY(modulesFirst);
        QVERIFY(!companyOpened);
        // The name and version are read from the application object after runProgram has set them.
        QCOMPARE(QGuiApplication::applicationName() + u' ' + QGuiApplication::applicationVersion(),
                 u"Kavrin Senet 1.0.5"_s);
        // No suffix on any window's caption.
        QVERIFY(QGuiApplication::applicationDisplayName().isEmpty());
    }

    void signInRunsUntilTheMainWindowCloses()
    {
        QPointer<QWidget> main;
        bool companyConnected = false;
        // Fills the fields by object name, because this test has no fixture accessors for a window
        // made inside runProgram.
        whenSignInShows([](TFrm_Giris &w) {
            w.findChild<QComboBox *>(u"cxComboBox1"_s)->setEditText(u"DEMO"_s);
            w.findChild<QLineEdit *>(u"cxTextEdit1"_s)->setText(u"ahmet"_s);
            w.findChild<QLineEdit *>(u"cxTextEdit2"_s)
                ->setText(QString::fromUtf8(test::GirisFixture::kPassword));
            w.findChild<QPushButton *>(u"cxButton1"_s)->click();
        });
        ProgramStart start;
        start.credentials = &fx->store;
        QPointer<QObject> report;
        start.createReportModule = [&](Session &) {
            auto module = std::make_unique<QObject>();
            report = module.get();
            return module;
        };
        // Records the connection state that the main window finds when it opens.
        start.openMainWindow = [&](Session &ctx) {
            companyConnected = ctx.data->Database->isConnected();
            main = new QWidget;
            main->show();
            // The loop runs until the main window closes.
            QTimer::singleShot(0, main, [&] {
                QVERIFY(!QApplication::activeModalWidget());
                main->close();
            });
            return main.data();
        };
        QCOMPARE(runProgram(*qApp, start), 0);
        QVERIFY(companyConnected);
        QVERIFY(main.isNull());   // gone before the modules
        QVERIFY(report.isNull()); // kept until the end, then released
    }
};

QTEST_MAIN(TestGirisStart)
#include "test_giris_start.moc"
