#include "platform/capslock.h"

#include <QTest>

class TestCapsLock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Offscreen there is no keyboard to switch: the call must say so and not crash.
    void offscreenLeavesItAlone() { QVERIFY(!ks::setCapsLockOn()); }
};

QTEST_MAIN(TestCapsLock)
#include "test_capslock.moc"
