/*
 * Checks core::Owned, a holder that deletes its object and passes ownership on by moving. The test
 * classes write their names into a log from their destructors, which shows how often, when and in
 * which order objects die.
 */
#include "base/core/Owned.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace owned_test
{

struct Base
{
    explicit Base (std::vector<std::string>& destructionLog) : log (destructionLog) {}
    virtual ~Base() { log.push_back ("Base"); }

    // A reference, so the log must outlive the object; the tests declare it first.
    std::vector<std::string>& log;
};

struct Middle : virtual Base
{
    explicit Middle (std::vector<std::string>& destructionLog) : Base (destructionLog) {}
    ~Middle() override { log.push_back ("Middle"); }
};

struct Leaf : Middle
{
    // The most derived class constructs a virtual base, so Leaf has to name Base itself.
    explicit Leaf (std::vector<std::string>& destructionLog) : Base (destructionLog), Middle (destructionLog) {}
    ~Leaf() override { log.push_back ("Leaf"); }
};

} // namespace owned_test

TEST (Owned, DeletesItsObjectOnceThroughTheVirtualDestructor)
{
    std::vector<std::string> log;

    {
        core::Owned<owned_test::Leaf> leaf (new owned_test::Leaf (log));
        core::Owned<owned_test::Base> base (std::move (leaf)); // a virtual base
        EXPECT_TRUE (leaf.isNull());
        EXPECT_TRUE (base.isNotNull());
        EXPECT_TRUE (log.empty());
    }

    // One entry for each class means a single deletion, and Leaf coming first means it ran through
    // the virtual destructor.
    EXPECT_EQ (log, (std::vector<std::string> { "Leaf", "Middle", "Base" }));
}

TEST (Owned, MovingTransfersAndLeavesTheSourceEmpty)
{
    std::vector<std::string> log;
    core::Owned<owned_test::Base> first (new owned_test::Base (log));
    auto* object = first.get();

    core::Owned<owned_test::Base> second (std::move (first));
    EXPECT_TRUE (first.isNull());
    EXPECT_EQ (second.get(), object);

    core::Owned<owned_test::Base> third (new owned_test::Base (log));
    third = std::move (second); // deletes what third held before
    EXPECT_TRUE (second.isNull());
    EXPECT_EQ (third.get(), object);
    // The single entry is the object that third held before; the one moved through all three
    // holders is still alive.
    EXPECT_EQ (log.size(), 1u);

    auto& sameHolder = third;
    // A move onto itself must neither delete the object nor leave the holder empty.
    third = std::move (sameHolder);
    EXPECT_EQ (third.get(), object);
    EXPECT_EQ (log.size(), 1u);

    EXPECT_EQ (third.release(), object);
    EXPECT_TRUE (third.isNull());
    // release gave up ownership, so nothing else deletes the object.
    delete object;
}
