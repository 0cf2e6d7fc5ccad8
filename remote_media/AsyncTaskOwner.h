#pragma once

#include "base/core/Ref.h"
#include "services/task/AsyncThreadedTask.h"
#include "services/task/TaskTelltale.h"

#include <juce_events/juce_events.h>

#include <map>
#include <set>

namespace remote_media
{

/** Owns the running tasks of a set of owners (the sites): at most one task per owner, each run on the
    task pool through a task::AsyncThreadedTask. A task is running until it finishes or is cancelled,
    cancelling until it reports its end, and ended until the next asynchronous update releases it.
    The count of running tasks goes to the task telltale after every change. Message thread. */
template <typename Owner>
class AsyncTaskOwner : public task::TaskListener, public juce::AsyncUpdater
{
public:
    using TaskRef = core::Ref<task::AsyncThreadedTask>;

    AsyncTaskOwner() = default;

    ~AsyncTaskOwner() override
    {
        cancelPendingUpdate();
        removeAllTasks();
    }

    /** Wraps the task to run on the pool's worker of that lane, records it as the owner's task
        (replacing an earlier one) and returns the wrapping task, not yet started. */
    virtual TaskRef startTask (const core::Ref<Owner>& owner, const core::Ref<task::Task>& work, float priority, int lane)
    {
        TaskRef wrapping (new task::AsyncThreadedTask (work, priority, lane));
        wrapping->addListener (this);
        task::TaskTelltale::getInstance()->track (wrapping.get());
        runningTasks[owner] = wrapping;
        reportCount();
        return wrapping;
    }

    bool hasTask (const core::Ref<Owner>& owner) const { return runningTasks.count (owner) > 0; }

    /** The owner's running task, or null. */
    TaskRef getTask (const core::Ref<Owner>& owner) const
    {
        auto found = runningTasks.find (owner);
        return found == runningTasks.end() ? TaskRef() : found->second;
    }

    int getTaskCount() const { return (int) runningTasks.size(); }

    /** Stops the owner's task (it may wait up to 10 s for a running job) and keeps it until it
        reports its end. False when the owner has no running task. */
    bool cancelTask (const core::Ref<Owner>& owner)
    {
        auto found = runningTasks.find (owner);

        if (found == runningTasks.end())
            return false;

        auto wrapping = found->second;
        runningTasks.erase (found);
        cancellingTasks.insert (wrapping);
        reportCount();
        wrapping->cancel();
        return true;
    }

    void taskAborted (task::Task* t) override
    {
        auto found = findIn (cancellingTasks, t);

        // Only a cancelled task stops; any other report of a task still running is not an end.
        if (found == cancellingTasks.end())
            return;

        end (*found);
        cancellingTasks.erase (found);
    }

    void taskFinished (task::Task* t) override
    {
        for (auto entry = runningTasks.begin(); entry != runningTasks.end(); ++entry)
        {
            if (entry->second.get() == t)
            {
                end (entry->second);
                runningTasks.erase (entry);
                reportCount();
                return;
            }
        }

        // A cancelled task that completed all the same.
        taskAborted (t);
    }

    void handleAsyncUpdate() override { endedTasks.clear(); }

protected:
    /** Drops every record: stops each running task, stops listening to it, reports a count of 0. */
    void removeAllTasks()
    {
        std::vector<TaskRef> stopping;

        for (auto& entry : runningTasks)
            stopping.push_back (entry.second);

        for (auto& t : cancellingTasks)
            stopping.push_back (t);

        runningTasks.clear();
        cancellingTasks.clear();
        endedTasks.clear();

        for (auto& t : stopping)
        {
            t->removeListener (this);
            t->cancel();
            t->handleUpdateNowIfNeeded();
        }

        reportCount();
    }

    template <typename Visit>
    void forEachRunningTask (Visit&& visit) const
    {
        for (auto& entry : runningTasks)
            visit (entry.first, entry.second);
    }

private:
    struct ByAddress
    {
        bool operator() (const core::Ref<Owner>& a, const core::Ref<Owner>& b) const noexcept { return a.get() < b.get(); }
    };

    struct TaskByAddress
    {
        bool operator() (const TaskRef& a, const TaskRef& b) const noexcept { return a.get() < b.get(); }
    };

    using TaskSet = std::set<TaskRef, TaskByAddress>;

    static typename TaskSet::iterator findIn (TaskSet& set, task::Task* t)
    {
        for (auto i = set.begin(); i != set.end(); ++i)
            if (i->get() == t)
                return i;

        return set.end();
    }

    void end (const TaskRef& wrapping)
    {
        wrapping->removeListener (this);
        endedTasks.insert (wrapping);
        triggerAsyncUpdate();
    }

    void reportCount() { task::TaskTelltale::getInstance()->setTaskCount (getTaskCount()); }

    std::map<core::Ref<Owner>, TaskRef, ByAddress> runningTasks;
    TaskSet endedTasks;
    TaskSet cancellingTasks;

    JUCE_DECLARE_NON_COPYABLE (AsyncTaskOwner)
};

} // namespace remote_media
