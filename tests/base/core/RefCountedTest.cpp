/*
 * Checks core::RefCounted: its counting, its observer, and the message it prints when an object
 * dies with a count other than zero. Tests run the destruction inside capturedStdout where that
 * message matters, and each CountedProbe adds to a deletions counter so that leaks and double
 * deletions show. Calling release by hand just reports whether the last reference went, and the
 * caller then deletes; core::Ref does both.
 */
#include "base/core/Ref.h"
#include "tests/base/core/CountedProbe.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

namespace ref_counted_test
{

// Compared with the captured output as a whole, so it has to match the printed text exactly.
constexpr auto stillReferencedMessage = "~RefCounted: count != 0 !!!";

class CountingObserver : public core::RefCounted::Observer
{
public:
    void onlyOneReferenceLeft (core::RefCounted& object) override
    {
        ++calls;
        lastObject = &object;
    }

    int calls = 0;
    core::RefCounted* lastObject = nullptr;
};

/** A cache that holds one reference and drops it once nobody else holds the object. */
class DroppingCache : public core::RefCounted::Observer
{
public:
    // Clearing held releases the last reference from within the callback, so the object dies while
    // the release that led here is still running.
    void onlyOneReferenceLeft (core::RefCounted&) override { held = nullptr; }

    core::Ref<core_test::CountedProbe> held;
};

} // namespace ref_counted_test

TEST (RefCounted, LastRefDeletesTheObjectOnceAndSilently)
{
    std::atomic<int> deletions { 0 };

    const auto output = core_test::capturedStdout ([&]
    {
        auto* object = new core_test::CountedProbe (deletions);
        EXPECT_EQ (object->getReferenceCount(), 0);
        EXPECT_FALSE (object->isReferenced());

        // Lives inside the lambda, so that the deletion at its end falls within the captured
        // output.
        core::Ref<core_test::CountedProbe> ref (object);
        EXPECT_EQ (object->getReferenceCount(), 1);
        EXPECT_TRUE (object->isReferenced());
    });

    EXPECT_EQ (deletions, 1);
    EXPECT_EQ (output, "");
}

TEST (RefCounted, DeletionReportsACountOtherThanZero)
{
    // reported says whether deletion prints the message, which it does when retains and releases
    // differ.
    struct Case { int retains; int releases; bool reported; };

    const Case cases[] = {
        { 1, 0, true },   // deleted by hand while still referenced
        { 0, 1, true },   // an unmatched release drove the count below 0
        { 3, 1, true },
        { 0, 0, false },
        { 2, 2, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "retains " << c.retains << ", releases " << c.releases);
        std::atomic<int> deletions { 0 };
        auto* object = new core_test::CountedProbe (deletions);

        for (int i = 0; i < c.retains; ++i)
            object->retain();

        // release returns true only when the count reaches exactly 0. With 2 retains that is
        // release 1; with 0 retains the right-hand side is -1, so the unmatched release 0 must
        // return false.
        for (int i = 0; i < c.releases; ++i)
            EXPECT_EQ (object->release(), i == c.retains - 1) << "release " << i;

        EXPECT_EQ (object->getReferenceCount(), c.retains - c.releases);

        // The object is deleted whatever its count, as retain and release by hand leave deletion
        // to the caller.
        const auto output = core_test::capturedStdout ([&] { delete object; });
        EXPECT_EQ (output, c.reported ? ref_counted_test::stillReferencedMessage : "");
        EXPECT_EQ (deletions, 1);
    }
}

TEST (RefCounted, RetainAndReleaseReturnTheirResults)
{
    std::atomic<int> deletions { 0 };
    // On the stack, which works because release does not delete, not even when it returns true.
    core_test::CountedProbe object (deletions);

    EXPECT_EQ (object.retain(), 1);
    EXPECT_EQ (object.retain(), 2);
    EXPECT_FALSE (object.release());
    EXPECT_TRUE (object.release());
    EXPECT_FALSE (object.release()); // unmatched: below 0, never "last"
    EXPECT_EQ (object.getReferenceCount(), -1);
    EXPECT_FALSE (object.isReferenced());
    // Also brings the count from -1 back to 0, the value at which destruction stays silent.
    EXPECT_EQ (object.retain(), 0);
}

TEST (RefCounted, TwoThreadsDroppingTheLastTwoReferencesDeleteOnce)
{
    constexpr int objectCount = 20000;
    std::atomic<int> deletions { 0 };
    std::vector<core_test::CountedProbe*> objects;

    for (int i = 0; i < objectCount; ++i)
    {
        objects.push_back (new core_test::CountedProbe (deletions));
        // Two references by hand, one for each thread to drop.
        objects.back()->retain();
        objects.back()->retain();
    }

    // Both threads walk the same objects in step, so most pairs of releases overlap.
    std::vector<char> lastRelease[2] = { std::vector<char> (objectCount), std::vector<char> (objectCount) };
    // Holds both threads until each has arrived, so neither gets far ahead in the list.
    std::latch start (2);

    auto releaseAll = [&] (int side)
    {
        // Each side writes to its own vector, so recording the results needs no lock. A thread
        // whose release returned false must leave the object alone, as the other may already be
        // deleting it.
        start.arrive_and_wait();

        for (int i = 0; i < objectCount; ++i)
            if ((lastRelease[side][(size_t) i] = objects[(size_t) i]->release()))
                delete objects[(size_t) i];
    };

    const auto output = core_test::capturedStdout ([&]
    {
        std::thread first (releaseAll, 0);
        std::thread second (releaseAll, 1);
        first.join();
        second.join();
    });

    int wrongPairs = 0;

    // A sum of 0 means nobody saw the last release and the object leaked, 2 that both deleted it.
    // The total of deletions alone could hide one of each.
    for (size_t i = 0; i < (size_t) objectCount; ++i)
        if (lastRelease[0][i] + lastRelease[1][i] != 1)
            ++wrongPairs;

    EXPECT_EQ (wrongPairs, 0);
    EXPECT_EQ (deletions, objectCount);
    EXPECT_EQ (output, "");
}

TEST (RefCounted, ObserverHearsOnlyOfTheReleaseThatLeavesOneReference)
{
    struct Case { int referencesBefore; int expectedCalls; bool expectedLast; };

    // The observer is called on the step from 2 to 1, not from 3 to 2 or from 1 to 0.
    const Case cases[] = {
        { 3, 0, false },
        { 2, 1, false },
        { 1, 0, true },  // the last release deletes; destruction never calls the observer
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "references before " << c.referencesBefore);
        std::atomic<int> deletions { 0 };
        auto* object = new core_test::CountedProbe (deletions);
        ref_counted_test::CountingObserver observer;
        object->setObserver (&observer);

        for (int i = 0; i < c.referencesBefore; ++i)
            object->retain();

        const auto wasLast = object->release();
        EXPECT_EQ (wasLast, c.expectedLast);
        EXPECT_EQ (observer.calls, c.expectedCalls);

        if (c.expectedCalls > 0)
        {
            EXPECT_EQ (observer.lastObject, object);
        }

        // Needed before the remaining references go: starting from 3, the count is now 2, and the
        // next release would call the observer and spoil the last check.
        object->clearObserver();

        while (object->isReferenced())
            object->release();

        delete object;
        EXPECT_EQ (observer.calls, c.expectedCalls);
    }
}

TEST (RefCounted, ClearedObserverIsNotCalled)
{
    std::atomic<int> deletions { 0 };
    ref_counted_test::CountingObserver observer;
    auto* object = new core_test::CountedProbe (deletions);
    core::Ref<core_test::CountedProbe> first (object), second (object);

    object->setObserver (&observer);
    object->clearObserver();
    // Takes the count from 2 to 1, the very step an observer would hear of; first deletes the
    // object at the end of the test.
    second = nullptr;

    EXPECT_EQ (observer.calls, 0);
    EXPECT_EQ (object->getReferenceCount(), 1);
}

TEST (RefCounted, ObserverMayDropTheLastReferenceItself)
{
    std::atomic<int> deletions { 0 };
    ref_counted_test::DroppingCache cache;

    const auto output = core_test::capturedStdout ([&]
    {
        cache.held = new core_test::CountedProbe (deletions);
        cache.held->setObserver (&cache);

        // The second reference. When user goes out of scope one is left, the cache is told and
        // drops held, and the object is deleted once with a count of 0.
        core::Ref<core_test::CountedProbe> user (cache.held);
        EXPECT_EQ (user->getReferenceCount(), 2);
    });

    EXPECT_TRUE (cache.held.isNull());
    EXPECT_EQ (deletions, 1);
    EXPECT_EQ (output, "");
}

TEST (RefCounted, CopyStartsUnreferencedAndUnobserved)
{
    std::atomic<int> deletions { 0 };
    ref_counted_test::CountingObserver observer;
    core_test::CountedProbe original (deletions);
    original.retain();
    original.retain();
    original.setObserver (&observer);

    // Copied while the original has two references and an observer; neither may come along.
    core_test::CountedProbe copy (original);
    EXPECT_EQ (copy.getReferenceCount(), 0);

    copy.retain();
    copy.retain();
    copy.release(); // leaves one: an observer would hear of it
    EXPECT_EQ (observer.calls, 0);
    EXPECT_EQ (original.getReferenceCount(), 2);

    // Both objects are on the stack and must be back at 0 before they are destroyed. The original
    // still has its observer, which hears of its first release here, after the check on calls.
    copy.release();
    original.release();
    original.release();
}
