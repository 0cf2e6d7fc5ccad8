/*
 * Checks the queue that carries commands from posting threads to the one that dispatches them. A
 * test posts ControlMessages, calls dispatch with a handler that records or checks them, and
 * compares their order, the returned change flag or the completion's outcome. The lifetime of
 * queued copies is followed through ControlMessage::getLiveCount and a weak pointer, so a command
 * leaked or freed too early shows up.
 */
#include "video/core/CommandHandler.h"
#include "video/core/CommandQueue.h"

#include <gmock/gmock.h>

#include <functional>
#include <thread>
#include <vector>

namespace video
{
namespace command_queue_test
{

/** Records what it was handed; an optional hook runs inside each command. */
struct RecordingHandler : CommandHandler
{
    bool handleMessage (const ControlMessage& message) override
    {
        // Recorded before the hook runs, so a command whose hook throws still counts as seen.
        seen.push_back ({ message.getTarget(), message.getId() });
        if (onMessage)
            onMessage (message);
        // Odd ids report a change and even ones do not: 3 gives true, 4 gives false.
        return message.getId() % 2 == 1;
    }

    std::vector<std::pair<int, int>> seen;
    std::function<void (const ControlMessage&)> onMessage;
};

TEST (ControlMessage, ArgumentsBeyondTheCountAreVoidAndCopiesAreIndependent)
{
    const ControlMessage two (3, 7, 1.5, "x");
    EXPECT_EQ (2, two.getArgCount());
    EXPECT_EQ (juce::var (1.5), two.getArg0());
    EXPECT_EQ (juce::var ("x"), two.getArg1());
    EXPECT_TRUE (two.getArg2().isVoid());
    EXPECT_TRUE (two.getArg (-1).isVoid());
    EXPECT_TRUE (two.getArg (99).isVoid());

    // The baseline is taken while `two` is alive, so the copy and the temporary assigned to it
    // must both be gone after the closing brace.
    const int before = ControlMessage::getLiveCount();
    {
        ControlMessage copy (two);
        copy = ControlMessage (-1, 9, 1, 2, 3, 4);
        EXPECT_EQ (4, copy.getArgCount());
        EXPECT_EQ (juce::var (4), copy.getArg3());
        EXPECT_EQ (3, two.getTarget());
    }
    EXPECT_EQ (before, ControlMessage::getLiveCount());

    EXPECT_TRUE (two.sameTargetAndId (ControlMessage (3, 7)));
    EXPECT_FALSE (two.sameTargetAndId (ControlMessage (4, 7)));
    // The id decides first and the target only breaks ties: (9, 1) sorts before (0, 2) despite its
    // larger target.
    EXPECT_TRUE (ControlMessage (9, 1).lessThan (ControlMessage (0, 2)));
    EXPECT_TRUE (ControlMessage (0, 2).lessThan (ControlMessage (1, 2)));
}

TEST (CommandQueue, DispatchRunsCommandsOldestFirstAndFreesThem)
{
    const int before = ControlMessage::getLiveCount();
    CommandQueue queue;
    RecordingHandler handler;
    for (int id = 2; id <= 6; ++id)
        queue.post (ControlMessage (id * 10, id));

    EXPECT_TRUE (queue.dispatch (handler)); // ids 3 and 5 report a change
    EXPECT_THAT (handler.seen, testing::ElementsAre (std::pair (20, 2), std::pair (30, 3), std::pair (40, 4),
                                                    std::pair (50, 5), std::pair (60, 6)));
    EXPECT_EQ (before, ControlMessage::getLiveCount());
    EXPECT_FALSE (queue.dispatch (handler)); // nothing left
}

TEST (CommandQueue, PostsFromAHandlerWaitForTheNextDispatch)
{
    CommandQueue queue;
    RecordingHandler handler;
    // The test on id 2 keeps the follow-up, id 4, from posting again. A dispatch that ran until
    // the queue was empty would show both commands after the first call.
    handler.onMessage = [&queue] (const ControlMessage& message) {
        if (message.getId() == 2)
            queue.post (ControlMessage (0, 4));
    };
    queue.post (ControlMessage (0, 2));

    queue.dispatch (handler);
    EXPECT_EQ (1u, handler.seen.size());
    EXPECT_FALSE (queue.isEmpty());
    queue.dispatch (handler);
    EXPECT_THAT (handler.seen, testing::ElementsAre (std::pair (0, 2), std::pair (0, 4)));
}

TEST (CommandQueue, AHandlerThatThrowsEndsOnlyItsOwnCommand)
{
    CommandQueue queue;
    RecordingHandler handler;
    handler.onMessage = [] (const ControlMessage& message) {
        if (message.getId() == 2)
            throw std::runtime_error ("broken");
    };
    auto completion = CommandCompletion::create();
    ControlMessage failing (0, 2);
    failing.setCompletion (completion);
    queue.post (failing);
    queue.post (ControlMessage (0, 3));

    // The true comes from id 3, which runs although id 2 threw before it could return.
    EXPECT_TRUE (queue.dispatch (handler));
    EXPECT_EQ (2u, handler.seen.size());
    // A throw still completes the command as handled, so a poster waiting on it is released.
    EXPECT_EQ (CommandCompletion::Outcome::handled, completion->getOutcome());
}

TEST (CommandQueue, ClosingDiscardsPendingCommandsAndWakesTheirPosters)
{
    const int before = ControlMessage::getLiveCount();
    CommandQueue queue;
    RecordingHandler handler;
    auto early = CommandCompletion::create();
    ControlMessage waited (0, 5);
    waited.setCompletion (early);
    queue.post (waited);
    queue.post (ControlMessage (0, 6));

    queue.close();
    EXPECT_EQ (CommandCompletion::Outcome::discarded, early->wait (-1));
    EXPECT_EQ (before + 1, ControlMessage::getLiveCount()); // only `waited` itself is left

    // A fresh completion, since `early` already has its outcome; the refused post must settle this
    // one too, or its waiter would not be woken.
    auto late = CommandCompletion::create();
    waited.setCompletion (late);
    EXPECT_FALSE (queue.post (waited));
    EXPECT_EQ (CommandCompletion::Outcome::discarded, late->wait (-1));
    EXPECT_FALSE (queue.dispatch (handler));
    EXPECT_TRUE (handler.seen.empty());

    queue.open();
    EXPECT_TRUE (queue.post (ControlMessage (0, 7)));
    queue.dispatch (handler);
    EXPECT_THAT (handler.seen, testing::ElementsAre (std::pair (0, 7)));
}

TEST (CommandQueue, ARequestThatTimedOutStillGetsItsAnswerStoredSafely)
{
    CommandQueue queue;
    RecordingHandler handler;
    handler.onMessage = [] (const ControlMessage& message) { message.reply ("picture"); };
    std::weak_ptr<CommandCompletion> leftBehind;
    {
        auto completion = CommandCompletion::create();
        leftBehind = completion;
        ControlMessage request (-1, 9);
        request.setCompletion (completion);
        queue.post (request);
        EXPECT_EQ (CommandCompletion::Outcome::pending, completion->wait (0)); // the poster gives up
    }
    EXPECT_FALSE (leftBehind.expired()); // the queued copy keeps the answer's home alive
    queue.dispatch (handler);
    EXPECT_TRUE (leftBehind.expired());
}

TEST (CommandQueue, FourThreadsPostingWhileTheRenderThreadDispatchesLoseNothing)
{
    CommandQueue queue;
    constexpr int perThread = 2000;
    // Starts at -1 so that each thread's first value, 0, passes the check for previous + 1.
    std::vector<int> lastSeen (4, -1);
    bool inOrder = true;
    int handled = 0;

    struct OrderCheck : CommandHandler
    {
        // These refer to the test's plain variables, which need no lock: only the render thread
        // writes them, and the test reads them after joining it.
        std::vector<int>& last;
        bool& ordered;
        int& count;
        OrderCheck (std::vector<int>& l, bool& o, int& c) : last (l), ordered (o), count (c) {}
        bool handleMessage (const ControlMessage& m) override
        {
            auto& previous = last[(size_t) m.getTarget()];
            // One gap, repeat or swap clears the flag for good: after 4, a 6 fails because 5 was
            // due. Order is checked within one poster only, since the threads interleave freely.
            ordered = ordered && (int) m.getArg0() == previous + 1;
            previous = m.getArg0();
            ++count;
            return false;
        }
    } checker (lastSeen, inOrder, handled);

    std::atomic<int> finished { 0 };
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t)
        posters.emplace_back ([&queue, &finished, t] {
            for (int i = 0; i < perThread; ++i)
                queue.post (ControlMessage (t, 1, i));
            ++finished;
        });

    std::thread render ([&] {
        // The count must be read before isEmpty. The other way round, the queue could look empty,
        // the last posts land and the count reach 4, and the loop would end with commands left
        // behind.
        while (finished.load() < 4 || ! queue.isEmpty())
            queue.dispatch (checker);
    });
    for (auto& poster : posters)
        poster.join();
    render.join();

    EXPECT_EQ (4 * perThread, handled);
    EXPECT_TRUE (inOrder);
}

} // namespace command_queue_test
} // namespace video
