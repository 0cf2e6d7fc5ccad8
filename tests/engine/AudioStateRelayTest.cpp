/*
 * Checks that a state signalled from any thread arrives as a call on the message thread, and that
 * several signals before a collection merge into one call. The tests signal receivers, run the
 * message loop until the expected calls have come, and then compare the tallies. Signalling is
 * also held to the real-time rules by the allocation guard.
 */
#include "engine/audio/AudioStateRelay.h"
#include "tests/support/AllocationGuard.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace audio_state_relay_tests
{

using marlowfen_engine::AudioStateRelay;

/** Counts its calls in a tally that outlives it, and notes the thread they came on. */
struct Tally
{
    int calls = 0;
    bool offTheMessageThread = false;
};

class CountingReceiver : public AudioStateRelay::Receiver
{
public:
    explicit CountingReceiver (Tally& t) : tally (t) {}
    std::function<void()> onCall;

private:
    // Held by reference, so a test can still read the count after deleting the receiver; the tally
    // must be declared first.
    Tally& tally;

    void handleRelayedState() override
    {
        ++tally.calls;
        if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
            tally.offTheMessageThread = true;
        if (onCall)
            onCall();
    }
};

TEST (AudioStateRelay, SignalsFromTheAudioThreadReachTheMessageThreadOnceAndTouchNothing)
{
    Tally tally;
    CountingReceiver receiver (tally);
    test_support::AllocationGuard::resetViolations();
    // The guard watches the thread that opens the section, so it is opened inside the thread and
    // covers just the signals.
    std::thread audio ([&] {
        const test_support::AllocationGuard::ScopedRealTimeSection realTime;
        for (int i = 0; i < 1000; ++i)
            receiver.signalMessageThread();
    });
    audio.join();
    EXPECT_EQ (test_support::AllocationGuard::getViolations(), 0) << test_support::AllocationGuard::getReport();

    // The timer collects them: a thousand signals, one call.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return tally.calls > 0; }));
    EXPECT_EQ (tally.calls, 1);
    EXPECT_FALSE (tally.offTheMessageThread);

    // A second signal after the collection must be delivered anew, so the first one may not leave
    // the receiver marked as pending.
    receiver.signalMessageThread();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return tally.calls > 1; }));
    EXPECT_EQ (tally.calls, 2);
}

// A listener called from the relay may delete another pad or make one.
TEST (AudioStateRelay, ReceiversMadeOrDeletedWhileTheRelayCallsAreSafe)
{
    Tally first, doomed, made, marker;
    CountingReceiver caller (first);
    // Made after caller and before last: its pending signal must be dropped when caller deletes
    // it, and last must still get its call.
    auto victim = std::make_unique<CountingReceiver> (doomed);
    std::unique_ptr<CountingReceiver> newcomer;
    CountingReceiver last (marker);
    caller.onCall = [&] {
        victim.reset();
        newcomer = std::make_unique<CountingReceiver> (made);
        // Signals from within the relay's own call; the wait below allows this to arrive in the
        // same pass or a later one.
        newcomer->signalMessageThread();
    };

    caller.signalMessageThread();
    victim->signalMessageThread();
    last.signalMessageThread();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return marker.calls > 0 && made.calls > 0; }));
    EXPECT_EQ (first.calls, 1);
    EXPECT_EQ (doomed.calls, 0);
    EXPECT_EQ (made.calls, 1);

    // The emptied entry is swept: later signals still arrive.
    newcomer->signalMessageThread();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return made.calls > 1; }));
}

} // namespace audio_state_relay_tests
