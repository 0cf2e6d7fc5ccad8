/*
 * Carries a task's reports from a pool worker to the message thread. Worker callbacks store the
 * new state here without notifying, record its kind under pendingLock and trigger an update.
 * handleAsyncUpdate later takes all recorded kinds at once and tells the listeners.
 */
#include "services/task/AsyncThreadedTask.h"

#include "services/task/TaskManager.h"

namespace task
{

AsyncThreadedTask::AsyncThreadedTask (core::Ref<Task> task, float priority, int threadIndex)
    : DecoratedTask (task),
      job (new ThreadPoolTaskJob (task, priority, threadIndex, this))
{
}

AsyncThreadedTask::~AsyncThreadedTask()
{
    // Nothing from the worker reaches this object any more; then what already arrived is delivered.
    stopFollowing();
    TaskManager::forgetJob (job);
    // Has to happen in this destructor, while the pending sets and this class's handleAsyncUpdate
    // still exist.
    handleUpdateNowIfNeeded();
}

bool AsyncThreadedTask::run()
{
    // The cast checks nothing: a context that is not null must be a TaskManager.
    auto* manager = static_cast<TaskManager*> (getContext());

    if (manager == nullptr)
        return false;

    manager->addJob (job);
    return true;
}

void AsyncThreadedTask::cancel()
{
    // The task is told first, so it already knows of the cancelling while removeJob waits for the
    // job.
    getDecoratedTask()->cancel();

    if (auto* manager = static_cast<TaskManager*> (getContext()))
        manager->removeJob (job, true, 10000);
}

void AsyncThreadedTask::addPending (PendingKind kind)
{
    {
        // The kind goes in before the trigger; the other way round, the update could run first,
        // find nothing and leave the kind waiting. The lock is released before triggering.
        const juce::ScopedLock sl (pendingLock);
        pendingKinds.insert (kind);
    }

    triggerAsyncUpdate();
}

void AsyncThreadedTask::taskUpdated (Task*)
{
    addPending (updated);
}

void AsyncThreadedTask::taskProgressChanged (Task*, float percentage)
{
    // Three reports before a delivery overwrite the number twice and leave one progress entry, so
    // listeners hear once.
    setProgress (percentage, false);
    addPending (progress);
}

void AsyncThreadedTask::taskPropertyChanged (Task*, lube::Id id)
{
    copyProperty (id, false);

    {
        const juce::ScopedLock sl (pendingLock);
        pendingProperties.insert (id.getValue());
    }

    addPending (property);
}

void AsyncThreadedTask::taskStatusChanged (Task*)
{
    // Listeners are told on the message thread, like every other change: the listener list is not
    // to be walked by two threads.
    setStatus (getDecoratedTask()->getStatus(), false);
    addPending (status);
}

void AsyncThreadedTask::taskDescriptionChanged (Task*)
{
    setDescription (getDecoratedTask()->getDescription(), false);
    addPending (description);
}

void AsyncThreadedTask::jobAborted (ThreadPoolTaskJob*)
{
    addPending (aborted);
}

void AsyncThreadedTask::jobFinished (ThreadPoolTaskJob*)
{
    addPending (finished);
}

void AsyncThreadedTask::handleAsyncUpdate()
{
    std::set<int> kinds;
    std::set<std::uint64_t> properties;

    {
        // Swapping empties the shared sets and frees the lock before any listener runs. What the
        // worker adds meanwhile triggers another update.
        const juce::ScopedLock sl (pendingLock);
        kinds.swap (pendingKinds);
        properties.swap (pendingProperties);
    }

    auto has = [&kinds] (PendingKind kind) { return kinds.count (kind) > 0; };

    if (has (updated))
        notifyUpdated();

    if (has (description))
        send<&TaskListener::taskDescriptionChanged>();

    if (has (status))
        send<&TaskListener::taskStatusChanged>();

    if (has (progress))
        sendProgressChanged();

    if (has (property))
        for (auto id : properties)
            sendPropertyChanged (lube::Id (id));

    // The end goes last, after the changes that led to it; when both ends are pending, finished
    // wins.
    if (has (finished))
        notifyFinished();
    else if (has (aborted))
        notifyAborted();
}

} // namespace task
