/*
 * Checks the task classes on the calling thread, without a pool: state and notifications of Task,
 * the copying done by DecoratedTask, and the list kept by TaskTelltale. The tests change a task
 * directly and compare the texts a Recorder collected, so a missing, extra or misplaced
 * notification fails the comparison. Ends are given by hand through notifyFinished() and
 * notifyAborted(), since execute() alone does not end a task.
 */
#include "services/task/DecoratedTask.h"
#include "services/task/TaskTelltale.h"
#include "tests/services/task/TaskTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace task_test
{

TEST (Task, ANewTaskAnswersItsTextEverywhere)
{
    core::Ref<task::Task> t (new ScriptedTask ("Upload", [] (ScriptedTask&) { return true; }));
    EXPECT_EQ (t->getName(), "Upload");
    EXPECT_EQ (t->getDescription(), "Upload");
    EXPECT_EQ (t->getStatus(), "Upload");
    EXPECT_EQ (t->serialize(), "");
    EXPECT_FALSE (t->isRunning());
    EXPECT_EQ (t->getProgress(), 0.0f);
}

TEST (Task, EqualTextsAndValuesTellNobody)
{
    core::Ref<task::Task> t (new ScriptedTask ("T", [] (ScriptedTask&) { return true; }));
    Recorder recorder;
    t->addListener (&recorder);

    t->setStatus ("Sending");
    t->setStatus ("Sending");
    t->setDescription ("T");                  // equal to the constructor's text
    t->setProperty (lube::Id (7), lube::Value (std::int32_t (3)));
    t->setProperty (lube::Id (7), lube::Value (std::int32_t (3)));
    // The last argument keeps the change quiet: the value becomes 4, as read back below, but no
    // third event appears.
    t->setProperty (lube::Id (7), lube::Value (std::int32_t (4)), false);
    // One part of four is reported as 25; the repeated call changes nothing and is silent.
    t->setProgressFraction (1, 4);
    t->setProgressFraction (1, 4);
    t->setProgress (std::numeric_limits<float>::quiet_NaN());
    t->setProgress (std::numeric_limits<float>::quiet_NaN());   // NaN never equals NaN: a change

    EXPECT_EQ (recorder.events, juce::StringArray ({ "status Sending", "property 7", "progress 25", "progress nan", "progress nan" }));

    lube::Value value;
    ASSERT_TRUE (t->getProperty (lube::Id (7), value));
    EXPECT_EQ (value.getInt32(), 4);
    EXPECT_FALSE (t->getProperty (lube::Id (8), value));

    t->removeListener (&recorder);
}

TEST (Task, AStopAskedForBeforeExecuteIsKeptUntilTheTaskIsPreparedAgain)
{
    // The body returns shouldContinue(), so the result of execute() shows whether a request was
    // still pending during the run.
    core::Ref<task::Task> t (new ScriptedTask ("T", [] (ScriptedTask& self) { return self.shouldContinue(); }));
    t->setProgress (50.0f);
    // A pause request also makes shouldContinue() false; a body that polls it needs no separate
    // check for pauses.
    t->requestPause();
    EXPECT_TRUE (t->isPauseRequested());
    EXPECT_FALSE (t->shouldContinue());

    // A worker that starts the task just after the stop request must still see it.
    int context = 0;
    EXPECT_FALSE (t->execute (&context));
    EXPECT_TRUE (t->isPauseRequested());

    // This, not execute(), clears the request. A pool that runs a task again has to call it first,
    // or the new run stops at once.
    t->prepareToRun();
    EXPECT_FALSE (t->isPauseRequested());
    EXPECT_TRUE (t->execute (&context));
    EXPECT_EQ (t->getContext(), &context);
    // Still running although execute() has returned: the state changes only with notifyFinished()
    // or notifyAborted(). The progress of 50 set earlier was reset to 0.
    EXPECT_TRUE (t->isRunning());
    EXPECT_EQ (t->getProgress(), 0.0f);

    t->notifyFinished();
    EXPECT_TRUE (t->hasSucceeded());
    EXPECT_FALSE (t->isRunning());
    EXPECT_EQ (t->getProgress(), 100.0f);

    // An abort after a finish takes back the success and sets the progress to 0.
    t->notifyAborted();
    EXPECT_FALSE (t->hasSucceeded());
    EXPECT_EQ (t->getProgress(), 0.0f);

    // A stop wins over a later pause: the work is not resumed.
    t->requestStop();
    t->requestPause();
    EXPECT_FALSE (t->isPauseRequested());
}

/** Runs the task it decorates. */
struct Passthrough : task::DecoratedTask
{
    using task::DecoratedTask::DecoratedTask;
    bool run() override { return getDecoratedTask()->execute (nullptr); }
};

TEST (DecoratedTask, CopiesWhatTheDecoratedTaskTells)
{
    core::Ref<task::Task> inner (new ScriptedTask ("Inner", [] (ScriptedTask&) { return true; }));
    Recorder recorder;

    {
        core::Ref<task::Task> outer (new Passthrough (inner));
        outer->addListener (&recorder);

        inner->setStatus ("half");
        inner->setDescription ("about");
        inner->setProgress (50.0f);
        inner->setProperty (lube::Id (2), lube::Value (juce::String ("x")));
        inner->notifyFinished();   // ends are not copied

        EXPECT_EQ (outer->getStatus(), "half");
        // Finishing put the inner task at 100, but the outer one stays at the 50 it copied before,
        // as an end is not passed on.
        EXPECT_EQ (outer->getProgress(), 50.0f);
        lube::Value value;
        ASSERT_TRUE (outer->getProperty (lube::Id (2), value));
        EXPECT_EQ (value.getString(), "x");
        outer->removeListener (&recorder);
    }

    EXPECT_EQ (recorder.events, juce::StringArray ({ "status half", "description about", "progress 50", "property 2" }));

    // The decorating task is gone: the inner one still reports, to nobody.
    inner->setStatus ("later");
}

TEST (TaskTelltale, FollowsTasksUntilTheyEnd)
{
    struct Listener : task::TaskTelltale::Listener
    {
        void telltaleChanged (task::TaskTelltale*) override { ++changes; }
        void taskCountChanged (task::TaskTelltale*, int count) override { counts.push_back (count); }
        int changes = 0;
        std::vector<int> counts;
    } listener;

    // One shared instance for the whole process, so the local listener has to be removed before
    // the test returns.
    auto* telltale = task::TaskTelltale::getInstance();
    ASSERT_NE (telltale, nullptr);
    EXPECT_EQ (task::TaskTelltale::getInstance(), telltale);
    telltale->addListener (&listener);

    core::Ref<task::Task> a (new ScriptedTask ("A", [] (ScriptedTask&) { return true; }));
    auto* b = new ScriptedTask ("B", [] (ScriptedTask&) { return true; });
    core::Ref<task::Task> bRef (b);

    telltale->track (a.get());
    a->setStatus ("busy");
    telltale->track (a.get());
    telltale->track (b);
    // Each text is name and status joined by a semicolon. Sorting makes the comparison independent
    // of the order in which the telltale keeps its tasks.
    auto texts = telltale->getTaskTexts();
    texts.sort (false);
    EXPECT_EQ (texts, juce::StringArray ({ "A;busy", "B;B" }));

    a->notifyFinished();
    // Tracking holds no reference: this drops the last one, and the telltale forgets the task as
    // it is deleted.
    bRef = nullptr;   // deleted while tracked
    EXPECT_TRUE (telltale->getTaskTexts().isEmpty());
    // The five are: a tracked, its status changed, b tracked, a finished, b deleted. Tracking a
    // for the second time adds none.
    EXPECT_EQ (listener.changes, 5);

    telltale->setTaskCount (3);
    // The same count again is not told, so 3, 3, 0 arrives as 3, 0.
    telltale->setTaskCount (3);
    telltale->setTaskCount (0);
    EXPECT_EQ (listener.counts, (std::vector<int> { 3, 0 }));
    telltale->removeListener (&listener);
}

} // namespace task_test
