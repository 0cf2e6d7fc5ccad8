/*
 * Drives vice::Blinker with elements that record each phase they are told. Some tests let the
 * message loop run the timer, while others call refresh() by hand to get a single round at a known
 * moment. Attachment is checked from both sides, through the element's getBlinker() and the
 * blinker's running timer or the recorded phases.
 */
#include "base/vice/FastBlinker.h"
#include "base/vice/RefreshManager.h"
#include "base/vice/SlowBlinker.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <thread>

namespace blinker_test
{

struct Element : public vice::BlinkingElement
{
    // Detaches while phases and onBlink still exist, since members are destroyed only after this
    // body has run.
    ~Element() override { stopBlinking(); }

    void blink (bool on) override
    {
        phases.push_back (on);
        if (onBlink)
            onBlink();
    }

    std::vector<bool> phases;
    std::function<void()> onBlink;
};

TEST (Blinker, FirstElementStartsItOnAndTheLastStopsIt)
{
    vice::Blinker blinker (100);
    Element element;
    EXPECT_FALSE (blinker.isTimerRunning());
    EXPECT_FALSE (element.isBlinkOn()) << "no blinker";

    blinker.addElement (&element);
    EXPECT_TRUE (blinker.isTimerRunning());
    EXPECT_TRUE (blinker.isOn());
    EXPECT_TRUE (element.isBlinkOn());
    EXPECT_EQ (element.getBlinker(), &blinker);

    // Three phases give on, off, on: enough to check the first one and then the alternation in
    // both directions.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return element.phases.size() >= 3; }));
    EXPECT_EQ (element.phases[0], true) << "the first blink is on, in the next cycle";
    for (size_t i = 1; i < element.phases.size(); ++i)
        EXPECT_NE (element.phases[i], element.phases[i - 1]) << "each phase is told once";

    blinker.removeElement (&element);
    EXPECT_FALSE (blinker.isTimerRunning());
    EXPECT_EQ (element.getBlinker(), nullptr);
    EXPECT_FALSE (element.isBlinkOn());
}

TEST (Blinker, AnElementAttachedTwiceIsHeldOnce)
{
    vice::Blinker blinker (30);
    Element element;
    blinker.addElement (&element);
    blinker.addElement (&element);
    // One round by hand: an element held twice would record two entries.
    blinker.refresh (0.0);
    EXPECT_EQ (element.phases, std::vector<bool> { true });

    element.stopBlinking();
    EXPECT_FALSE (blinker.isTimerRunning()) << "one removal detaches it";
}

TEST (Blinker, ElementsMayDetachDuringBlinkFromTheLastToTheFirst)
{
    vice::Blinker blinker (1000);
    std::array<Element, 4> elements; // in address order
    std::vector<int> order;
    for (int i = 0; i < 4; ++i)
        elements[(size_t) i].onBlink = [&order, i] { order.push_back (i); };

    // These two replace the plain hooks set in the loop. Element 3 removes itself while being
    // told, and element 2 removes element 1 before its turn comes, so the round goes 3, 2, 0.
    elements[3].onBlink = [&] { order.push_back (3); blinker.removeElement (&elements[3]); };
    elements[2].onBlink = [&] { order.push_back (2); blinker.removeElement (&elements[1]); };
    for (auto& element : elements)
        blinker.addElement (&element);

    blinker.refresh (0.0);
    EXPECT_EQ (order, (std::vector<int> { 3, 2, 0 })) << "a detached element is not told";
    EXPECT_EQ (elements[3].getBlinker(), nullptr);
    EXPECT_EQ (elements[0].getBlinker(), &blinker);
}

TEST (Blinker, DestructionAndMovingDetachElements)
{
    Element element, other;
    vice::Blinker second (1000);
    {
        vice::Blinker first (1000);
        first.addElement (&element);
        first.addElement (&other);
        second.addElement (&other);
        EXPECT_EQ (other.getBlinker(), &second) << "moved, not on both";
        // A round on the old blinker reaches only the element that stayed there.
        first.refresh (0.0);
        EXPECT_TRUE (other.phases.empty());
    }
    // The first blinker is gone here, so the element must not keep a pointer to it.
    EXPECT_EQ (element.getBlinker(), nullptr);
    EXPECT_FALSE (element.isBlinkOn());
    EXPECT_EQ (other.getBlinker(), &second);
}

TEST (Blinker, SharedBlinkersAreCreatedOnceAndBlink)
{
    auto* slow = vice::SlowBlinker::getInstance();
    auto* fast = vice::FastBlinker::getInstance();
    ASSERT_NE (slow, nullptr);
    ASSERT_NE (fast, nullptr);
    EXPECT_EQ (vice::SlowBlinker::getInstance(), slow);
    // The casts bring both pointers to their common base, as pointers to unrelated classes cannot
    // be compared.
    EXPECT_NE (static_cast<vice::Blinker*> (slow), static_cast<vice::Blinker*> (fast));
    EXPECT_EQ (slow->getName(), "Blinker");

    // Its destructor takes it off the shared blinker, which would otherwise be left with a pointer
    // to a dead local.
    Element element;
    fast->addElement (&element);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return element.phases.size() >= 2; }));
    EXPECT_EQ (element.phases[0], true);
    EXPECT_EQ (element.phases[1], false);
}

TEST (Blinker, ElementsComeAndGoFromAnotherThreadWhileItBlinks)
{
    vice::Blinker blinker (5);
    Element steady, toggled;
    blinker.addElement (&steady);
    // Atomic because the worker sets it while the message loop's condition reads it.
    std::atomic<bool> done { false };

    std::thread worker ([&]
    {
        for (int i = 0; i < 2000; ++i)
        {
            blinker.addElement (&toggled);
            toggled.stopBlinking();
        }
        done = true;
    });

    // Waits for the steady element's blinks as well, so that rounds really ran. This is an EXPECT
    // because join() must be reached even on a timeout: destroying a joinable std::thread ends the
    // program.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return done.load() && steady.phases.size() >= 2; }, 20000));
    worker.join();
    EXPECT_EQ (toggled.getBlinker(), nullptr);
    EXPECT_EQ (steady.getBlinker(), &blinker);
}

} // namespace blinker_test
