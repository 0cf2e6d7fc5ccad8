/*
 * Runs uploads of scripted sites through the service manager and checks what listeners, the
 * manager and the telltale report on the way. A start puts a task on a worker, while the test
 * thread drives the message loop until an expected state shows, because progress and endings reach
 * the manager through it. Each site's script is shared between test and worker: it sets the
 * progress to report, counts the runs and holds the upload until it is released or stopped.
 * Scripts are therefore set before the start, and an upload stays under way while the test looks
 * at it.
 */
#include "remote_media/ServiceManager.h"
#include "remote_media/ServiceTask.h"
#include "services/task/TaskManager.h"
#include "services/task/TaskTelltale.h"
#include "tests/remote_media/support/FakeSites.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

using namespace remote_media;
using namespace remote_media_test;

namespace
{

/** Records what a listener of every service task hears, by the site whose task told it. */
struct RecordingListener : public task::TaskListener
{
    // The manager hands listeners the threaded wrapper, not the upload itself, so the ServiceTask
    // has to be taken out of it. A task of another make gives "?" instead of a crash, which then
    // shows up in the compared event list.
    static juce::String siteOf (task::Task* t)
    {
        auto* wrapping = dynamic_cast<task::AsyncThreadedTask*> (t);
        auto* work = wrapping != nullptr ? dynamic_cast<ServiceTask*> (wrapping->getDecoratedTask()) : nullptr;
        return work != nullptr ? work->getService()->getName() : juce::String ("?");
    }

    // The tests expect this call once per task, when it is added. They compare the whole list, so
    // a further update would fail them as an extra "added".
    void taskUpdated (task::Task* t) override { events.add ("added " + siteOf (t)); }
    void taskAborted (task::Task* t) override { events.add ("stopped " + siteOf (t)); }
    void taskFinished (task::Task* t) override { events.add ("finished " + siteOf (t)); }
    void taskProgressChanged (task::Task* t, float p) override { lastProgress = p; progressSite = siteOf (t); }

    juce::StringArray events;
    // Below the 30 and 42.5 that the tests wait for, so no wait can end before a progress call has
    // come.
    float lastProgress = -1.0f;
    juce::String progressSite;
};

TEST (Service, TakesFilesByTheirLastExtensionInAnyCase)
{
    Alpha site ({});
    struct Case { const char* name; bool taken; };
    // The text after the last dot decides: "take.mp3.wav" counts as wav and is refused. A name
    // without a dot is taken as the extension itself, so "mp3" passes, while "take." and "mp3."
    // have an empty one and fail.
    const Case cases[] = { { "take.MP3", true }, { "mp3", true }, { "take.wav.ogg", true }, { "take.mp3.wav", false },
                           { "take.", false }, { "", false }, { "mp3.", false } };

    for (auto& c : cases)
        EXPECT_EQ (site.canUpload (c.name), c.taken) << c.name;

    EXPECT_EQ (site.getWildcards(), "*.ogg;*.mp3;");
}

TEST (ServiceTask, RunsTheSiteUploadOnItsWorkerAndFinishes)
{
    ManagerFixture fixture;
    auto& manager = fixture.manager();
    RecordingListener listener;
    manager.addTaskListener (&listener);

    auto site = manager.getService ("Beta", true);
    // 42.5 has an exact binary form, so the comparison with == below is reliable.
    Beta::script().progressToReport = 42.5f;
    ASSERT_TRUE (startServiceTask (*site));
    EXPECT_TRUE (manager.hasTask (site));
    EXPECT_EQ (task::TaskTelltale::getInstance()->getTaskCount(), 1);

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return listener.lastProgress == 42.5f; }));
    // The progress and the text "sending" are waited for separately, since hearing of the first
    // does not show that the second has arrived.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return manager.getStatusText (site).endsWith ("sending"); }));
    EXPECT_EQ (manager.getStatusText (site), "Beta: 42.5%:sending");

    // Until this flag is set the upload stays in progress, which keeps the checks above from
    // racing with its end.
    Beta::script().release = true;
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! manager.hasTask (site); }));
    EXPECT_EQ (listener.events, juce::StringArray ({ "added Beta", "finished Beta" }));
    EXPECT_EQ (manager.getStatusText (site), "");
    EXPECT_EQ (task::TaskTelltale::getInstance()->getTaskCount(), 0);

    // The end message outlasts the task: the status text is already empty here, but the message is
    // still kept under the ended task.
    auto messages = manager.getEndMessages();
    ASSERT_EQ (messages.size(), 1u);
    EXPECT_EQ (messages.begin()->second, "Finished Beta");
    // The listener is destroyed before the fixture, being declared after it, so the manager must
    // let go of it first.
    manager.removeTaskListener (&listener);
}

TEST (ServiceTask, ASecondUploadOfABusySiteStartsNothing)
{
    ManagerFixture fixture;
    auto& manager = fixture.manager();
    auto site = manager.getService ("Alpha", true);

    ASSERT_TRUE (startServiceTask (*site));
    auto running = manager.getTask (site);
    EXPECT_FALSE (startServiceTask (*site));
    // The same task object is still registered, so the refused start has not replaced the running
    // one.
    EXPECT_EQ (manager.getTask (site), running);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([] { return Alpha::script().runs == 1; }));

    Alpha::script().release = true;
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! manager.hasTask (site); }));
    EXPECT_EQ (Alpha::script().runs, 1);
}

TEST (ServiceTask, CancellingEndsTheTaskAsStoppedWhetherItRanOrNot)
{
    ManagerFixture fixture ({ "Alpha" }); // one worker: the second task waits behind the first
    auto& manager = fixture.manager();
    RecordingListener listener;
    manager.addTaskListener (&listener);

    auto running = manager.getService ("Alpha", true);
    auto waiting = manager.getService ("Alpha", true);
    ASSERT_TRUE (startServiceTask (*running));
    // The first upload must occupy the only worker before the second is queued. Otherwise both
    // could be cancelled before running, and the run count of 1 below would not hold.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([] { return Alpha::script().runs == 1; }));
    ASSERT_TRUE (startServiceTask (*waiting)); // another service object of the same site

    EXPECT_TRUE (manager.cancelTask (waiting));
    // A task can be cancelled once; asking again reports that there was nothing left to cancel.
    EXPECT_FALSE (manager.cancelTask (waiting));
    EXPECT_TRUE (manager.cancelTask (running));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return listener.events.size() == 4; }));

    // Both tasks carry the same site name, so the list proves two stops after two adds but not
    // which task stopped first.
    EXPECT_EQ (listener.events, juce::StringArray ({ "added Alpha", "added Alpha", "stopped Alpha", "stopped Alpha" }));
    EXPECT_EQ (Alpha::script().runs, 1);
    EXPECT_EQ (manager.getTaskCount(), 0);

    for (auto& entry : manager.getEndMessages())
        EXPECT_EQ (entry.second, "Cancelled Alpha");

    // The stop lets go of the services (on a later message).
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return manager.getNumLiveServices() == 0; }));
    manager.removeTaskListener (&listener);
}

TEST (ServiceTask, AStopAskedFromTheWorkerThreadRunsTheCancelOnTheMessageThread)
{
    ManagerFixture fixture;
    auto& manager = fixture.manager();
    auto site = manager.getService ("Gamma", true);
    ASSERT_TRUE (startServiceTask (*site));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([] { return Gamma::script().runs == 1; }));

    auto* work = dynamic_cast<ServiceTask*> (manager.getTask (site)->getDecoratedTask());
    ASSERT_NE (work, nullptr);
    std::atomic<bool> asked { false };
    std::thread other ([&] { work->requestStop(); asked = true; });

    // The loop runs before the join, so that messages are handled while the other thread asks.
    // Both conditions count: the flag shows that requestStop has returned, the manager that the
    // task is gone.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return asked.load() && ! manager.hasTask (site); }));
    other.join();
}

TEST (ServiceTask, ANewListenerHearsAtOnceOfTheUploadUnderWay)
{
    ManagerFixture fixture;
    auto& manager = fixture.manager();
    auto site = manager.getService ("Alpha", true);
    Alpha::script().progressToReport = 30.0f;
    ASSERT_TRUE (startServiceTask (*site));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return manager.getTask (site)->getProgress() == 30.0f; }));

    RecordingListener late;
    manager.addTaskListener (&late);
    // No message loop runs between adding the listener and this check, so the manager has to
    // report the current progress within addTaskListener itself.
    EXPECT_EQ (late.lastProgress, 30.0f);
    EXPECT_EQ (late.progressSite, "Alpha");

    Alpha::script().release = true;
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return late.events.contains ("finished Alpha"); }));
    manager.removeTaskListener (&late);
}

TEST (ServiceTask, ShutDownStopsTheRunningUploadsAndWaitsForThem)
{
    std::atomic<int>* runs = &Alpha::script().runs;

    {
        ManagerFixture fixture;
        auto site = fixture.manager().getService ("Alpha", true);
        ASSERT_TRUE (startServiceTask (*site));
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return runs->load() == 1; }));
        // The fixture shuts down without releasing the upload: only the stop ends it.
        Alpha::script().release = false;
        // The service reference is still held and the upload still blocked at this call, so the
        // shutdown cannot count on either having gone first.
        shutdownRemoteMedia();
    }

    EXPECT_EQ (getTaskManager(), nullptr);
}

TEST (Service, UploadShowsNoWindowForAnUploadThatDidNotStart)
{
    ManagerFixture fixture;
    auto site = fixture.manager().getService ("Alpha", true);
    UploadDetails details;
    details.title = "Set";
    details.showProgress = false;

    // The script is not released, so this upload is still under way when the second one is tried
    // below.
    EXPECT_FALSE (site->upload (details).failed);
    EXPECT_EQ (site->getLastTitle(), "Set");

    // Already uploading: the site refuses, and no window is shown though the details ask for it.
    details.showProgress = true;
    EXPECT_TRUE (site->upload (details).failed);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

} // namespace
