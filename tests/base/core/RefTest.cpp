/*
 * Checks the counting pointer core::Ref through two observables: the reference count an object
 * reports and an atomic counter that rises when an object is destroyed. Each test keeps its own
 * counter, declared ahead of the references so that it outlives the objects that write to it. The
 * cases go from plain copies to self-assignment, objects held by someone else, and taking over
 * from an Owned holder.
 */
#include "base/core/Ref.h"
#include "tests/base/core/CountedProbe.h"

#include <gtest/gtest.h>

namespace ref_test
{

/** Holds the only reference to its child, so deleting the parent deletes the child. */
class Node : public core::RefCounted
{
public:
    explicit Node (std::atomic<int>& deletionCounter) : deletions (deletionCounter) {}
    ~Node() override { ++deletions; }

    core::Ref<Node> child;

private:
    // Held by reference, so the counter must outlive the node.
    std::atomic<int>& deletions;
};

class DerivedProbe : public core_test::CountedProbe
{
public:
    using CountedProbe::CountedProbe;
};

} // namespace ref_test

TEST (Ref, NullAndCopies)
{
    std::atomic<int> deletions { 0 };
    core::Ref<core_test::CountedProbe> empty;
    EXPECT_TRUE (empty.isNull());
    EXPECT_FALSE (empty.isNotNull());
    EXPECT_EQ (empty.get(), nullptr);

    {
        core::Ref<core_test::CountedProbe> first (new core_test::CountedProbe (deletions));
        auto second = first;
        EXPECT_TRUE (second.isNotNull());
        EXPECT_EQ (second.get(), first.get());
        EXPECT_EQ (first->getReferenceCount(), 2);

        empty = second;
        EXPECT_EQ (first->getReferenceCount(), 3);
        second = nullptr;
        EXPECT_EQ (first->getReferenceCount(), 2);
    }

    EXPECT_EQ (deletions, 0);
    // The assignment inside the block made this a third holder. The count went 3, 2, then 1 when
    // the block ended, so clearing it deletes the object.
    empty = nullptr;
    EXPECT_EQ (deletions, 1);
}

TEST (Ref, SelfAssignmentKeepsObjectAndCount)
{
    std::atomic<int> deletions { 0 };
    core::Ref<core_test::CountedProbe> ref (new core_test::CountedProbe (deletions));
    auto* object = ref.get();

    auto& sameRef = ref;
    ref = sameRef;
    EXPECT_EQ (ref.get(), object);
    EXPECT_EQ (object->getReferenceCount(), 1);

    // A move onto itself must not null the pointer or drop the count.
    ref = std::move (sameRef);
    EXPECT_EQ (ref.get(), object);
    EXPECT_EQ (object->getReferenceCount(), 1);
    EXPECT_EQ (deletions, 0);
}

TEST (Ref, AssignmentRetainsTheNewObjectBeforeReleasingTheOld)
{
    std::atomic<int> deletions { 0 };
    core::Ref<ref_test::Node> ref (new ref_test::Node (deletions));
    ref->child = new ref_test::Node (deletions);
    auto* child = ref->child.get();

    // The child lives only through the parent that the assignment lets go of.
    ref = ref->child;

    // The child's count rises from 1 to 2 as it is retained, then returns to 1 when the dying
    // parent drops its member. Releasing first would delete the child before it could be retained.
    EXPECT_EQ (ref.get(), child);
    EXPECT_EQ (child->getReferenceCount(), 1);
    EXPECT_EQ (deletions, 1);
}

TEST (Ref, DeletesOnlyWhatItBroughtToZero)
{
    std::atomic<int> deletions { 0 };
    // Lives on the stack, so a Ref that deleted it would free memory never allocated. The extra
    // retain() leaves the count at 1 after the block.
    core_test::CountedProbe object (deletions);
    object.retain(); // a holder other than Ref

    {
        core::Ref<core_test::CountedProbe> ref (&object);
        EXPECT_EQ (object.getReferenceCount(), 2);
    }

    EXPECT_EQ (object.getReferenceCount(), 1);
    EXPECT_EQ (deletions, 0);
    object.release();
}

TEST (Ref, TakesTheObjectOutOfAnOwnedHolder)
{
    std::atomic<int> deletions { 0 };
    core::Owned<ref_test::DerivedProbe> owned (new ref_test::DerivedProbe (deletions));
    auto* object = owned.get();

    {
        core::Ref<core_test::CountedProbe> ref (std::move (owned));
        // Ownership has moved, so only the Ref deletes the object and the counter ends at 1, not
        // 2.
        EXPECT_TRUE (owned.isNull());
        EXPECT_EQ (ref.get(), object);
        EXPECT_EQ (object->getReferenceCount(), 1);
    }

    EXPECT_EQ (deletions, 1);
}

TEST (Ref, ConvertsFromADerivedRef)
{
    std::atomic<int> deletions { 0 };
    core::Ref<ref_test::DerivedProbe> derived (new ref_test::DerivedProbe (deletions));
    core::Ref<core_test::CountedProbe> base (derived);

    EXPECT_TRUE (base == derived.get());
    EXPECT_EQ (base->getReferenceCount(), 2);
    derived = nullptr;
    EXPECT_EQ (deletions, 0);
    base = nullptr;
    EXPECT_EQ (deletions, 1);
}
