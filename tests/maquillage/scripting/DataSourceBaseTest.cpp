/*
 * Checks how a DataSource reaches its listeners: the post methods queue a notification, and
 * running the message loop delivers it to each attached listener in turn. The tests build a source
 * with makeSource, attach listeners, cause notifications, run the loop and compare what was
 * recorded in heard. Attached listeners are raw pointers to objects on the test's stack, so each
 * test detaches them or destroys the source before it ends. The later tests cover the harder
 * moments: a listener list edited during delivery, a source destroyed with notifications still
 * queued, and changes made from other threads.
 */
#include "maquillage/scripting/DataSource.h"
#include "tests/maquillage/scripting/RecordingDataSourceListener.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

using namespace maquillage;
using maquillage_test::RecordingDataSourceListener;

namespace DataSourceBaseTest
{

std::unique_ptr<DataSource> makeSource()
{
    return std::make_unique<DataSource> ("data://test/base", DataSource::singleSelection, DataSource::allAvailable);
}

TEST (DataSourceBase, ImmediateNotificationArrivesBeforeAddListenerReturns)
{
    auto source = makeSource();
    RecordingDataSourceListener listener;

    // The true asks for a first notification within the call itself, so "changed" is recorded
    // although this test never runs the message loop.
    source->addListener (&listener, true);
    EXPECT_EQ (listener.heard, juce::StringArray ("changed"));
    EXPECT_EQ (listener.getSource(), source.get());

    // Adding the same pointer again must leave one list entry; a second one would make the
    // listener hear each notification twice.
    source->addListener (&listener, false);
    EXPECT_EQ (source->getListeners().size(), 1u) << "a listener is attached at most once";

    source->removeListener (&listener);
    EXPECT_EQ (listener.getSource(), nullptr);
}

TEST (DataSourceBase, PostsAreDeliveredOnTheMessageThreadUnmergedAndInOrder)
{
    auto source = makeSource();
    RecordingDataSourceListener first, second;
    source->addListener (&first, false);
    source->addListener (&second, false);

    // The two leading "changed" posts are what a merging queue would fold into one. The 4 is
    // passed on as given although the source has no entries, so posting does not check the index.
    source->postChangedMessage();
    source->postChangedMessage();
    source->postSelectionChangedMessage();
    source->postAvailabilityChangedMessage();
    source->postItemRemovedMessage (4);
    source->postChangedMessage();
    EXPECT_TRUE (first.heard.isEmpty()) << "nothing is delivered before the message loop runs";

    ASSERT_TRUE (test_support::runPostedMessages());
    const juce::StringArray expected { "changed", "changed", "selection", "availability", "removed 4", "changed" };
    EXPECT_EQ (first.heard, expected);
    EXPECT_EQ (second.heard, expected);

    // The listeners were declared after the source and are destroyed before it, so the source must
    // let go of their addresses here.
    source->removeAllListeners();
}

TEST (DataSourceBase, ListenersChangedFromInsideANotificationWaitForItsEnd)
{
    auto source = makeSource();
    RecordingDataSourceListener caller, late, victim;
    // The order of attachment matters: caller is notified before victim, so its callback can
    // remove victim while that one's turn is still to come.
    source->addListener (&caller, false);
    source->addListener (&victim, false);

    // The first listener adds one and removes the next before its turn.
    caller.onNextNotification = [&] {
        source->addListener (&late, false);
        source->removeListener (&victim);
        EXPECT_EQ (victim.getSource(), nullptr) << "cleared when removeListener returns";
    };

    source->postChangedMessage();
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (caller.heard.size(), 1);
    EXPECT_TRUE (late.heard.isEmpty()) << "an addition waits for the next notification";
    EXPECT_TRUE (victim.heard.isEmpty()) << "a removal before its turn silences it at once";

    // Removed and added again inside one notification: attached once afterwards.
    caller.onNextNotification = [&] {
        source->removeListener (&late);
        source->addListener (&late, false);
    };

    source->postChangedMessage();
    ASSERT_TRUE (test_support::runPostedMessages());
    // The removal clears the listener's source and the addition sets it again. The later call has
    // to win, leaving two entries with late still bound, and victim stays gone from the earlier
    // round.
    EXPECT_EQ (source->getListeners(), (std::vector<DataSourceListener*> { &caller, &late }));
    EXPECT_EQ (late.getSource(), source.get());

    source->removeAllListeners();
}

TEST (DataSourceBase, DestructionTellsListenersDetachesThemAndDropsQueuedNotifications)
{
    auto source = makeSource();
    RecordingDataSourceListener first, second;
    // Starts at -1, so a callback that did not run can't be mistaken for a source that had no
    // entries.
    int entriesSeenWhileDying = -1;

    source->addItem ({}, false);
    source->addListener (&first, false);
    source->addListener (&second, false);
    // Reads through first.getSource(), so that pointer must still be set while "deleted" is being
    // delivered and may be cleared only afterwards.
    first.onNextNotification = [&] { entriesSeenWhileDying = first.getSource()->getNumItems(); };

    // Both notifications are still queued when the source is reset, so "deleted" overtakes them.
    // Running the loop further down then shows that they don't touch the destroyed object.
    source->postChangedMessage();
    source->postItemRemovedMessage (0);
    source.reset();

    EXPECT_EQ (first.heard, juce::StringArray ("deleted"));
    EXPECT_EQ (second.heard, juce::StringArray ("deleted"));
    EXPECT_EQ (entriesSeenWhileDying, 1) << "a listener may still read the dying source";
    EXPECT_EQ (first.getSource(), nullptr);
    EXPECT_EQ (second.getSource(), nullptr);

    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (first.heard.size(), 1) << "queued notifications of a deleted source are dropped";
}

TEST (DataSourceBase, ChangesFromWorkerThreadsReachListenersOnlyOnTheMessageThread)
{
    // Worker threads change and notify freely; the listener checks where it is called and reads
    // the entries without any lock, as widgets do.
    struct ThreadCheckingListener : DataSourceListener
    {
        void dataSourceChanged (DataSourceBase* s) override
        {
            // The result is accumulated with &&, so a single call on a wrong thread keeps it false
            // to the end.
            onMessageThread = onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
            ++calls;

            for (int i = 0; i < s->getNumItems(); ++i)
                if (auto* item = s->getItemPropertiesConst (i))
                    lastText = item->getValue ("default");
        }

        bool onMessageThread = true;
        int calls = 0;
        juce::String lastText;
    };

    auto source = makeSource();
    ThreadCheckingListener listener;
    source->addListener (&listener, false);

    constexpr int threads = 4, perThread = 50;
    std::vector<std::thread> workers;

    for (int t = 0; t < threads; ++t)
    {
        // t is captured by value because the loop changes it while earlier workers run. source is
        // captured by reference and stays valid because the workers are joined before it is reset.
        workers.emplace_back ([&source, t] {
            for (int i = 0; i < perThread; ++i)
            {
                juce::PropertySet entry;
                entry.setValue ("default", juce::String (t) + "/" + juce::String (i));
                source->addItem (entry, true);
                // The indexes run from 0 to 2 and may name entries that are still waiting to be
                // added on the message thread, so the result is not checked.
                source->setSelected (i % 3, true, true);
                source->getStringAt (i, {});
            }
        });
    }

    // The message thread delivers while the workers are still posting.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return source->getNumItems() == threads * perThread; }, 60000));

    for (auto& worker : workers)
        worker.join();

    // The wait above ends as soon as the 200th entry exists, when its notification may still be
    // queued. This run delivers what is left before the calls are counted.
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_TRUE (listener.onMessageThread);
    // Each addItem asked for a notification, which gives 4 * 50 = 200 calls; the selection changes
    // in between don't add to them.
    EXPECT_EQ (listener.calls, threads * perThread);

    // A worker's last changes are still queued when the source goes: they are dropped unrun.
    std::thread late ([&source] {
        for (int i = 0; i < 20; ++i)
        {
            source->addItem ({}, true);
            source->removeItem (0, true);
        }
    });
    // Joining does not run the message loop, so the 40 posted changes are all still waiting when
    // the source is destroyed.
    late.join();
    source->removeListener (&listener);
    source.reset();
    EXPECT_TRUE (test_support::runPostedMessages());
}

} // namespace DataSourceBaseTest
