/*
 * Posts messages to listeners from several threads and checks order, delivery, lifetime and
 * completion events. postMessage queues a message, and the listener is called later, while the
 * test's thread runs the message loop; until then the queue holds a reference. Most tests share a
 * log of received ids and a count of live messages, and a count of zero marks the end of all
 * deliveries. The last group needs a process that really exits, so it runs in child processes and
 * judges them by exit code and error output.
 */
#include "base/vice/MessageListener.h"

#include "tests/support/MessageLoop.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace message_listener_test
{

using vice::MessageListener;

/** Counts its live instances, so a test can tell when the poster has let go of every message. */
class TrackedMessage final : public MessageListener::Message
{
public:
    // The id and the sequence number become the first two integer parameters, which the listeners
    // read back. The counter is atomic because messages are created on posting threads and may be
    // released on another one.
    TrackedMessage (int id, std::atomic<int>& liveCount, int sequence = 0)
        : Message (id, sequence, 0, nullptr), live (liveCount)
    {
        ++live;
    }

    ~TrackedMessage() override { --live; }

private:
    std::atomic<int>& live;
};

/** Logs the first integer of each message it gets; an optional hook runs after the log entry. */
class LoggingListener final : public MessageListener
{
public:
    LoggingListener (std::vector<int>& sharedLog, std::function<void (const Message&)> hook = {})
        : log (sharedLog), onMessage (std::move (hook))
    {
    }

    void handleMessage (const Message& message) override
    {
        log.push_back (message.intParameter1);

        // The hook comes last because one test destroys the listener from inside it, after which
        // no member may be touched.
        if (onMessage)
            onMessage (message);
    }

private:
    // Not locked: it is written while the message loop delivers and read by the same thread.
    std::vector<int>& log;
    std::function<void (const Message&)> onMessage;
};

class MessageListenerTest : public testing::Test
{
protected:
    MessageListener::Message::Ptr makeMessage (int id, int sequence = 0)
    {
        return new TrackedMessage (id, live, sequence);
    }

    /** Runs the loop until the poster has released every message of the test. */
    bool runUntilAllReleased()
    {
        // The test must hold no reference of its own when it calls this, or the count cannot reach
        // zero.
        return test_support::runMessageLoopUntil ([this] { return live.load() == 0; });
    }

    std::atomic<int> live { 0 };
    std::vector<int> log;
};

// The two events force the order across the threads: the first posts 1, the second waits for that
// and posts 2, and the first waits again before it posts 3. The loop has not run by the time both
// are joined, so all three messages are then waiting in the queue.
TEST_F (MessageListenerTest, ThreeMessagesFromTwoThreadsArriveInPostingOrderEachOnce)
{
    LoggingListener listener (log);
    juce::WaitableEvent firstPosted, secondPosted;

    std::thread first ([&] {
        MessageListener::postMessage (&listener, makeMessage (1));
        firstPosted.signal();
        secondPosted.wait (60000);
        MessageListener::postMessage (&listener, makeMessage (3));
    });

    std::thread second ([&] {
        firstPosted.wait (60000);
        MessageListener::postMessage (&listener, makeMessage (2));
        secondPosted.signal();
    });

    first.join();
    second.join();

    ASSERT_TRUE (runUntilAllReleased());
    EXPECT_THAT (log, testing::ElementsAre (1, 2, 3));
}

// How the two threads interleave is left to chance, so just the order within each sender is
// checked. The first parameter carries the sender and the second a running number from 0 to 1999.
TEST_F (MessageListenerTest, ManyPostsFromTwoThreadsKeepEachThreadsOrder)
{
    constexpr int perThread = 2000;
    std::map<int, std::vector<int>> sequencesBySender;

    LoggingListener listener (log, [&] (const MessageListener::Message& message) {
        sequencesBySender[message.intParameter1].push_back (message.intParameter2);
    });

    const auto postAll = [&] (int sender) {
        for (int i = 0; i < perThread; ++i)
            MessageListener::postMessage (&listener, makeMessage (sender, i));
    };

    std::thread first (postAll, 1);
    std::thread second (postAll, 2);

    // Deliver while the threads are still posting, so posts and passes interleave.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return log.size() == 2 * perThread; }));
    first.join();
    second.join();
    // Waits for the releases as well, so that a message delivered twice would still show in the
    // final size of 4000.
    ASSERT_TRUE (runUntilAllReleased());

    std::vector<int> expected (perThread);
    std::iota (expected.begin(), expected.end(), 0);
    EXPECT_EQ (sequencesBySender[1], expected);
    EXPECT_EQ (sequencesBySender[2], expected);
    EXPECT_EQ (log.size(), 2u * perThread);
}

TEST_F (MessageListenerTest, ParametersReachTheListenerAndACopySharesTheEvent)
{
    int payload = 0;
    MessageListener::Message::Ptr original = new MessageListener::Message (7, 8, 9, &payload);
    original->setCompletionEvent (std::make_shared<juce::WaitableEvent>());

    // The copy gets its own reference count, starting at 0, while the event is shared. It lives on
    // the stack and must never be put into a Ptr, which would delete it.
    const MessageListener::Message copy (*original);
    EXPECT_EQ (copy.getReferenceCount(), 0);
    EXPECT_EQ (copy.getCompletionEvent(), original->getCompletionEvent());

    std::vector<int> seen;
    LoggingListener listener (log, [&] (const MessageListener::Message& message) {
        seen = { message.intParameter2, message.intParameter3 };
        EXPECT_EQ (message.pointerParameter, &payload);
    });

    MessageListener::postMessage (&listener, original);
    // This message is not a tracked one, so the test waits for the log entry and not for the live
    // count.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return ! log.empty(); }));

    EXPECT_THAT (log, testing::ElementsAre (7));
    EXPECT_THAT (seen, testing::ElementsAre (8, 9));
}

TEST_F (MessageListenerTest, PostFromHandleMessageArrivesInTheNextPass)
{
    // A mark in the log that no message uses as its id.
    constexpr int betweenPasses = -1;

    LoggingListener listener (log, [&] (const MessageListener::Message& message) {
        if (message.intParameter1 != 1)
            return;

        // Queued on JUCE's loop before the repost triggers the poster again.
        juce::MessageManager::callAsync ([this, betweenPasses] { log.push_back (betweenPasses); });
        MessageListener::postMessage (&listener, makeMessage (3));
    });

    MessageListener::postMessage (&listener, makeMessage (1));
    MessageListener::postMessage (&listener, makeMessage (2));

    ASSERT_TRUE (runUntilAllReleased());
    // 2 was queued together with 1 and comes in the same pass. If the repost were delivered in
    // that pass too, 3 would stand before the mark.
    EXPECT_THAT (log, testing::ElementsAre (1, 2, betweenPasses, 3));
}

// In posting order 3 comes before 2. It is logged last because it belongs to the pass that is held
// up while the first message's handler runs its own loop, and that loop delivers just the newer
// message.
TEST_F (MessageListenerTest, NestedMessageLoopInAListenerDeliversEveryMessageOnce)
{
    LoggingListener listener (log, [&] (const MessageListener::Message& message) {
        if (message.intParameter1 != 1)
            return;

        // As a modal dialog would: the newer message arrives inside, the rest of this pass after.
        MessageListener::postMessage (&listener, makeMessage (2));
        EXPECT_TRUE (test_support::runMessageLoopUntil ([this] { return log.size() == 2; }));
    });

    MessageListener::postMessage (&listener, makeMessage (1));
    MessageListener::postMessage (&listener, makeMessage (3));

    ASSERT_TRUE (runUntilAllReleased());
    EXPECT_THAT (log, testing::ElementsAre (1, 2, 3));
}

// The sender blocks on its own thread while this one runs the loop; waiting on the thread that
// delivers would hold up the delivery it waits for.
TEST_F (MessageListenerTest, CompletionEventWakesTheSenderAfterTheListenerHandledTheMessage)
{
    // The atomic flags are touched by both threads while these run. The plain ones are written by
    // the sender and read after the join, which makes them visible here.
    std::atomic<bool> handled { false }, senderDone { false };
    bool woken = false, handledWhenWoken = false;

    LoggingListener listener (log, [&] (const MessageListener::Message&) { handled = true; });

    std::thread sender ([&] {
        const auto done = std::make_shared<juce::WaitableEvent>();
        auto message = makeMessage (1);
        message->setCompletionEvent (done);
        MessageListener::postMessage (&listener, message);

        woken = done->wait (60000);
        handledWhenWoken = handled.load();
        senderDone = true;
    });

    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return senderDone.load(); }, 60000));
    sender.join();

    EXPECT_TRUE (woken);
    EXPECT_TRUE (handledWhenWoken);
}

TEST_F (MessageListenerTest, SenderThatTimedOutLeavesTheEventToTheMessage)
{
    // Observes the event without keeping it alive, so expired tells whether any owner is left.
    std::weak_ptr<juce::WaitableEvent> event;
    bool woken = true;

    LoggingListener listener (log);

    // The message thread does not run its loop until the sender has given up.
    std::thread sender ([&] {
        const auto done = std::make_shared<juce::WaitableEvent>();
        event = done;
        auto message = makeMessage (1);
        message->setCompletionEvent (done);
        MessageListener::postMessage (&listener, message);
        // Gives up after 10 ms. When the thread ends, its references to the event and the message
        // go, and the queued message is the event's one remaining owner.
        woken = done->wait (10);
    });
    sender.join();

    EXPECT_FALSE (woken);
    EXPECT_FALSE (event.expired()) << "the queued message must keep the event alive";

    ASSERT_TRUE (runUntilAllReleased());
    EXPECT_THAT (log, testing::ElementsAre (1));
    // Releasing the delivered message also lets go of the event.
    EXPECT_TRUE (event.expired());
}

//==============================================================================
// A listener that is null or gone by the time its message is delivered: no call, the message is
// released and its completion event still signalled, so a waiting sender is not left hanging.
enum class ListenerFate
{
    null,
    destroyedBeforeDelivery,
    destroyedByAnEarlierListenerOfThePass,
    destroyedItselfEarlierInThePass,
};

inline std::string fateName (const testing::TestParamInfo<ListenerFate>& info)
{
    // Indexed by the value of the enumerator, so the names must stay in the order of the enum; a
    // new fate needs its name at the same position.
    constexpr const char* names[] = { "Null", "DestroyedBeforeDelivery", "DestroyedByAnEarlierListener",
                                      "DestroyedItself" };
    return names[(int) info.param];
}

class AbsentListenerTest : public MessageListenerTest,
                           public testing::WithParamInterface<ListenerFate>
{
protected:
    // Differs from the id of the other messages in this test, so finding it in the log means that
    // the absent listener was called.
    static constexpr int orphan = 99;
};

TEST_P (AbsentListenerTest, GetsNoCallAndItsMessageIsReleasedWithTheEventSignalled)
{
    // An optional lets the test end the listener's life at a chosen moment, also from within a
    // delivery. In the null case it stays empty throughout.
    std::optional<LoggingListener> target;
    LoggingListener killer (log, [&] (const MessageListener::Message&) { target.reset(); });

    const auto done = std::make_shared<juce::WaitableEvent>();
    auto orphaned = makeMessage (orphan);
    orphaned->setCompletionEvent (done);

    switch (GetParam())
    {
        case ListenerFate::null:
            MessageListener::postMessage (nullptr, orphaned);
            break;

        case ListenerFate::destroyedBeforeDelivery:
            target.emplace (log);
            MessageListener::postMessage (&*target, orphaned);
            target.reset();
            break;

        // Both messages are queued before the loop runs, so the listener still exists when its
        // message is posted and is gone when its turn comes.
        case ListenerFate::destroyedByAnEarlierListenerOfThePass:
            target.emplace (log);
            MessageListener::postMessage (&killer, makeMessage (1));
            MessageListener::postMessage (&*target, orphaned);
            break;

        case ListenerFate::destroyedItselfEarlierInThePass:
            // Handling message 1 destroys the listener, while its second message is still waiting.
            target.emplace (log, [&] (const MessageListener::Message&) { target.reset(); });
            MessageListener::postMessage (&*target, makeMessage (1));
            MessageListener::postMessage (&*target, orphaned);
            break;
    }

    // Drops the test's own reference, without which the live count would stay at 1 and the wait
    // below would fail.
    orphaned = nullptr;
    ASSERT_TRUE (runUntilAllReleased());

    EXPECT_THAT (log, testing::Not (testing::Contains (orphan)));
    // A timeout of 0 just asks whether the event is signalled, without blocking.
    EXPECT_TRUE (done->wait (0));
    EXPECT_FALSE (target.has_value());
}

INSTANTIATE_TEST_SUITE_P (Fates,
                          AbsentListenerTest,
                          testing::Values (ListenerFate::null,
                                           ListenerFate::destroyedBeforeDelivery,
                                           ListenerFate::destroyedByAnEarlierListenerOfThePass,
                                           ListenerFate::destroyedItselfEarlierInThePass),
                          fateName);

//==============================================================================
// Messages still queued when the process exits are released without delivery and without their
// events being signalled, whether or not JUCE's message manager is still there. Each case runs in
// a child process that exits with the message undelivered.
enum class ExitOrder
{
    messageManagerStillRunning,
    messageManagerShutDownAfterPosting,
    postedAfterMessageManagerShutDown,
};

inline std::string exitOrderName (const testing::TestParamInfo<ExitOrder>& info)
{
    // As with the fates, the position in this array has to match the value of the enumerator.
    constexpr const char* names[] = { "MessageManagerRunning", "MessageManagerShutDownAfterPosting",
                                      "PostedAfterMessageManagerShutDown" };
    return names[(int) info.param];
}

class ExitingListener final : public MessageListener
{
public:
    // A delivery ends the child at once with code 3, which the test's expected code of 0 turns
    // into a failure.
    void handleMessage (const Message&) override { std::_Exit (3); }
};

class ReportingMessage final : public MessageListener::Message
{
public:
    ~ReportingMessage() override
    {
        // Prints just when the event is unsignalled, so one line of output proves both the release
        // and the missing signal. The event must have been set before the message is released,
        // since it is used here without a null check.
        if (! getCompletionEvent()->wait (0))
            std::fputs ("released undelivered\n", stderr);
    }
};

class MessagePosterAtExitDeathTest : public testing::TestWithParam<ExitOrder>
{
protected:
    static void postAndExit (ExitOrder order)
    {
        static ExitingListener listener;

        // The manager is shut down either before the post or after it, depending on the case; in
        // the remaining case it is still there at exit.
        if (order == ExitOrder::postedAfterMessageManagerShutDown)
            juce::shutdownJuce_GUI();

        {
            // Scoped: std::exit does not unwind, and the queue must hold the only reference.
            MessageListener::Message::Ptr message = new ReportingMessage();
            message->setCompletionEvent (std::make_shared<juce::WaitableEvent>());
            MessageListener::postMessage (&listener, message);
        }

        if (order == ExitOrder::messageManagerShutDownAfterPosting)
            juce::shutdownJuce_GUI();

        // Unlike std::_Exit, this runs the destructors of static objects, and the queued message
        // has to be released in the course of that.
        std::exit (0);
    }
};

TEST_P (MessagePosterAtExitDeathTest, ReleasesQueuedMessagesWithoutDelivery)
{
    // In this style the child starts the test program anew and runs up to this statement, instead
    // of carrying on from a fork in which only the calling thread would exist.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // Both must hold: the exit code is 0, and the child's error output contains the text that the
    // message's destructor prints.
    EXPECT_EXIT (postAndExit (GetParam()), testing::ExitedWithCode (0), "released undelivered");
}

INSTANTIATE_TEST_SUITE_P (Orders,
                          MessagePosterAtExitDeathTest,
                          testing::Values (ExitOrder::messageManagerStillRunning,
                                           ExitOrder::messageManagerShutDownAfterPosting,
                                           ExitOrder::postedAfterMessageManagerShutDown),
                          exitOrderName);

} // namespace message_listener_test
