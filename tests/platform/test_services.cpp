// The services windows find up their parent chain: boxes, file choice, the clock.
#include "platform/errorhandler.h"
#include "platform/errors.h"
#include "platform/services.h"

#include <QDialog>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;
using namespace ks;

class TestServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void foundUpTheParentChainAndNotElsewhere()
    {
        // Two distinct Services objects let each comparison tell which one a lookup found.
        Services outer, inner;
        QWidget window;
        attachServices(&window, &outer);
        auto *child = new QWidget(&window);
        auto *grandChild = new QWidget(child);
        // A dialog parented to the window is its own top-level window, yet it still resolves to
        // the window's services.
        QDialog dialog(&window); // a dialog opened over the window
        QCOMPARE(&servicesOf(grandChild), &outer);
        QCOMPARE(&servicesOf(&dialog), &outer);

        // Attaching to a middle widget shadows the window's services only for that widget and its
        // descendants.
        attachServices(child, &inner); // the nearest wins
        QCOMPARE(&servicesOf(grandChild), &inner);
        QCOMPARE(&servicesOf(&window), &outer);

        // Nothing attached anywhere: the desktop's, the same every time, never a test's.
        QWidget lone;
        // An unattached widget and a null widget share one fallback Services, distinct from any
        // test's, whose message boxes are not scripted.
        QVERIFY(&servicesOf(&lone) != &outer);
        QCOMPARE(&servicesOf(&lone), &servicesOf(nullptr));
        QVERIFY(!dynamic_cast<ScriptedMessages *>(&servicesOf(nullptr).messages()));
    }

    void scriptedPartsStandInAndStepBack()
    {
        Services services;
        // The real parts are captured first so the test can check they are back after the scripted
        // ones are gone.
        Messages *realBoxes = &services.messages();
        FileChooser *realFiles = &services.files();
        {
            // The scripted parts are constructed with services and declared inside the block, so
            // they are destroyed before the checks that follow it.
            ScriptedMessages msgs(services);
            ScriptedFiles files(services);
            // One queued answer: the save request gets it, and the open request finds the queue
            // empty and gets a null string, as a cancelled dialog would.
            files.enqueue(u"/tmp/a.xls"_s);
            QWidget w;
            attachServices(&w, &services);
            servicesOf(&w).messages().warn(&w, u"Uyarı metni"_s, u"Uyarı"_s);
            QCOMPARE(msgs.texts(), QStringList{u"Uyarı metni"_s});
            FileChooser::Request r;
            r.filter = u"*.xls"_s;
            QCOMPARE(servicesOf(&w).files().saveFile(&w, r), u"/tmp/a.xls"_s);
            QCOMPARE(servicesOf(&w).files().openFile(&w, r), QString()); // out of answers: cancel
            // Both requests are recorded in call order, answered or not.
            QCOMPARE(files.requests().size(), 2);
            QCOMPARE(files.requests().first().filter, u"*.xls"_s);
        }
        QCOMPARE(&services.messages(), realBoxes);
        QCOMPARE(&services.files(), realFiles);
    }

    void fixedClockNearMidnight()
    {
        Services services;
        // A time one second before midnight at year's end, then the first moment of the next day,
        // shows that today() follows the set time across the day and year boundary.
        FixedClock clock(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
        services.setClock(&clock);
        QCOMPARE(services.clock().today(), QDate(2026, 12, 31));
        clock.set(QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
        QCOMPARE(services.clock().today(), QDate(2027, 1, 1));
        // Five seconds of tolerance allow for a slow run when comparing with the system time.
        services.setClock(nullptr); // back to the system clock
        QVERIFY(qAbs(services.clock().now().secsTo(QDateTime::currentDateTime())) < 5);
    }

    void generalErrorHandlerUsesTheWindowsBoxes()
    {
        Services services;
        ScriptedMessages msgs(services);
        QWidget w;
        attachServices(&w, &services);
        // runGuarded catches the thrown Error and returns false instead of letting it propagate.
        // It shows the message once, as an error box, through the Services attached to the widget.
        const bool ran = runGuarded(&w, [] { throw Error(u"Dosya yazılamadı."_s); });
        QVERIFY(!ran);
        QCOMPARE(msgs.shown().size(), 1);
        QCOMPARE(msgs.shown().first().kind, Messages::Kind::Error);
        QCOMPARE(msgs.shown().first().text, u"Dosya yazılamadı."_s);
        // The caption begins with a fixed prefix; it is not the error text.
        QVERIFY(msgs.shown().first().caption.startsWith(u"Kavrin Senet "_s));
    }
};

QTEST_MAIN(TestServices)
#include "test_services.moc"
