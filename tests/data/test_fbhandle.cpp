// The owners of Firebird objects: exactly one release() or dispose() per object, through the
// same interface calls the client library's objects answer.
#include "data/fbcore.h"

#include <QtTest>
#include <stdexcept>

using namespace Firebird;

namespace {

// Tallies shared by the fake objects, so a test can read how many times each way of ending an
// object ran.
struct Counts
{
    int releases = 0;
    int disposals = 0;
    int ends = 0;
};

// A reference-counted object as the API hands it out: one reference, owned by the caller.
class Counted : public IReferenceCountedImpl<Counted, ThrowStatusWrapper>
{
public:
    explicit Counted(Counts &c) : m_counts(c) {}
    // addRef does nothing. release only counts and returns 0, as if the last reference had gone.
    void addRef() override {}
    int release() override
    {
        ++m_counts.releases;
        return 0;
    }
    // Like close() or detach(): gives up the reference itself when it succeeds.
    void end(ThrowStatusWrapper *, bool fail)
    {
        // fail simulates an ending call that errors. It throws before counting, so ends stays
        // unchanged.
        if (fail)
            throw std::runtime_error("end failed");
        ++m_counts.ends;
    }

private:
    // Held by reference, so two objects built on one Counts add to the same tallies, as
    // finishQuietlyNeverThrows relies on.
    Counts &m_counts;
};

// A builder-style object, ended by dispose() rather than release().
class Disposable : public IDisposableImpl<Disposable, ThrowStatusWrapper>
{
public:
    explicit Disposable(Counts &c) : m_counts(c) {}
    void dispose() override { ++m_counts.disposals; }

private:
    Counts &m_counts;
};

} // namespace

class TestFbHandle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void releasesOnceThroughTheInterface()
    {
        Counts c;
        Counted obj(c);
        {
            // The handle is typed by interface; its destructor ends the object through that
            // interface.
            fb::Handle<IReferenceCounted> h(&obj);
            QVERIFY(h);
            QCOMPARE(h.get(), static_cast<IReferenceCounted *>(&obj));
        }
        // Leaving the scope released the object exactly once.
        QCOMPARE(c.releases, 1);
        {
            fb::Handle<IReferenceCounted> empty;
            QVERIFY(!empty);
        }
        // Destroying an empty handle calls nothing.
        QCOMPARE(c.releases, 1);
    }

    void disposesBuilders()
    {
        Counts c;
        Disposable obj(c);
        {
            fb::Handle<IDisposable> h(&obj);
        }
        QCOMPARE(c.disposals, 1);
        // For an IDisposable the handle disposes and never releases.
        QCOMPARE(c.releases, 0);
    }

    void movesOwnership()
    {
        Counts a, b;
        Counted first(a), second(b);
        {
            fb::Handle<IReferenceCounted> h(&first);
            // Move construction empties the source without releasing anything.
            fb::Handle<IReferenceCounted> moved(std::move(h));
            QVERIFY(!h);
            QCOMPARE(a.releases, 0);
            fb::Handle<IReferenceCounted> other(&second);
            // Move assignment releases the object the target held (second) at once, and takes
            // first.
            other = std::move(moved);
            // The object the target held goes at once; the moved one stays owned.
            QCOMPARE(b.releases, 1);
            QCOMPARE(a.releases, 0);
            other.reset();
            QCOMPARE(a.releases, 1);
            QVERIFY(!other);
        }
        QCOMPARE(a.releases, 1);
        QCOMPARE(b.releases, 1);
    }

    void takeGivesUpWithoutRelease()
    {
        Counts c;
        Counted obj(c);
        fb::Handle<IReferenceCounted> h(&obj);
        // take hands back the raw pointer and empties the handle. The reset that follows has
        // nothing to release, so the caller now owns the object.
        QCOMPARE(h.take(), static_cast<IReferenceCounted *>(&obj));
        QVERIFY(!h);
        h.reset();
        QCOMPARE(c.releases, 0);
    }

    void finishLeavesTheReferenceToTheEndingCall()
    {
        Counts c;
        Counted obj(c);
        // Class template argument deduction makes this Handle<Counted>, so the lambdas receive
        // Counted* directly.
        fb::Handle h(&obj);
        // finish runs the ending call with the object and a status wrapper, then empties the
        // handle without release, since the ending call gave up the reference.
        fb::finish(h, [](Counted *o, ThrowStatusWrapper *st) { o->end(st, false); });
        QVERIFY(!h);
        QCOMPARE(c.ends, 1);
        QCOMPARE(c.releases, 0);
    }

    void failedFinishKeepsOwnership()
    {
        Counts c;
        Counted obj(c);
        {
            fb::Handle h(&obj);
            // When the ending call throws, finish lets the exception through and the handle keeps
            // the object, so leaving the scope still releases it once.
            QVERIFY_THROWS_EXCEPTION(
                std::runtime_error,
                fb::finish(h, [](Counted *o, ThrowStatusWrapper *st) { o->end(st, true); }));
            QVERIFY(h);
            QCOMPARE(c.releases, 0);
        }
        QCOMPARE(c.releases, 1);
    }

    void finishQuietlyNeverThrows()
    {
        Counts c;
        Counted ok(c), bad(c);
        fb::Handle good(&ok), failing(&bad);
        // On success finishQuietly behaves like finish: one end counted, no release.
        fb::finishQuietly(good, [](Counted *o, ThrowStatusWrapper *st) { o->end(st, false); });
        QCOMPARE(c.ends, 1);
        QCOMPARE(c.releases, 0);
        // On failure it swallows the exception, then releases and empties the handle, taking
        // releases from 0 to 1.
        fb::finishQuietly(failing, [](Counted *o, ThrowStatusWrapper *st) { o->end(st, true); });
        QVERIFY(!failing);
        QCOMPARE(c.releases, 1);
        // Checked at compile time on the call expression itself.
        static_assert(noexcept(fb::finishQuietly(failing, [](Counted *, ThrowStatusWrapper *) {})));
    }
};

QTEST_GUILESS_MAIN(TestFbHandle)
#include "test_fbhandle.moc"
