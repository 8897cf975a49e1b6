// "Ortalama Vade" on the main window's collections panel opens an empty calculator each time.
#include "app/calculatorcommands.h"
#include "calculators/ort_vade.h"
#include "platform/formats.h"
#include "tests/notefiles/test_notefile_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace ks;

// init builds the main window fixture; cleanup destroys the window before tearing the fixture
// down.
class TestCalculatorCommands : public QObject
{
    Q_OBJECT
    test::MainWindowFixture f;

private Q_SLOTS:
    void init() { f.setUp(); }
    void cleanup()
    {
        f.w.reset();
        f.tearDown();
    }

    void opensModalAndEmptyEveryTime()
    {
        TFRMANAFORM &w = f.open();
        // The command exists only after connectCalculatorCommands has run.
        QVERIFY(!w.hasCommand(u"cxButton13"_s));
        connectCalculatorCommands(w);
        QVERIFY(w.hasCommand(u"cxButton13"_s));

        for (int opening = 0; opening < 2; ++opening) {
            bool seen = false;
            // The zero-delay timer fires inside the modal loop started by runCommand, so the
            // calculator is the active modal widget when it runs.
            QTimer::singleShot(0, this, [&seen, &w] {
                auto *calc = qobject_cast<TFrm_Ortalama_Vade *>(QApplication::activeModalWidget());
                QVERIFY2(calc, "the calculator did not open");
                seen = true;
                QCOMPARE(calc->parentWidget(), &w);
                QCOMPARE(calc->table()->rowCount(), 0);
                QCOMPARE(calc->dateEdit()->text(), formatDate(QDate::currentDate()));
                bool exportOn = false;
                for (QPushButton *b : calc->findChildren<QPushButton *>())
                    if (b->text() == u"Excel'e Aktar >>"_s)
                        exportOn = b->isEnabled();
                QVERIFY(exportOn);
                // A row is added before rejecting, so the second opening's empty table shows that
                // each opening builds a new, empty calculator.
                calc->addRow();
                calc->reject();
            });
            w.runCommand(u"cxButton13"_s);
            QVERIFY(seen);
        }
        QVERIFY(f.msgs->shown().isEmpty());
    }
};

QTEST_MAIN(TestCalculatorCommands)
#include "test_calculatorcommands.moc"
