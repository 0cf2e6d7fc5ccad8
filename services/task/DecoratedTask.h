#pragma once

#include "base/core/Ref.h"
#include "services/task/Task.h"

namespace task
{

/** A task that wraps another one and follows it: texts, progress and properties of the decorated
    task are copied into this one, which tells its own listeners. The decorated task is shared, so
    a worker still running it never runs on freed memory; once this task is gone, what the decorated
    task reports reaches nobody. */
class DecoratedTask : public Task, public TaskListener
{
public:
    /** Takes a reference to the task (which must not be null) and follows it. */
    explicit DecoratedTask (core::Ref<Task> decorated);
    ~DecoratedTask() override;

    Task* getDecoratedTask() const noexcept { return decorated.get(); }
    const core::Ref<Task>& getDecoratedTaskRef() const noexcept { return decorated; }

    juce::String getName() const override;
    juce::String getStatus() const override;
    juce::String getDescription() const override;

    // What the decorated task tells: on the thread it tells it on.
    void taskDescriptionChanged (Task*) override;
    void taskStatusChanged (Task*) override;
    void taskProgressChanged (Task*, float percentage) override;
    void taskPropertyChanged (Task*, lube::Id id) override;

protected:
    /** Copies the decorated task's value under the id (an empty value when it has none). */
    void copyProperty (lube::Id id, bool notify);

    /** From here on nothing the decorated task tells reaches this object; waits for a call in
        progress to return. A subclass calls it first thing in its destructor. */
    void stopFollowing();

private:
    class Relay;

    Relay* relay;   // lives as long as the decorated task, which deletes it through taskDeleted
    core::Ref<Task> decorated;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DecoratedTask)
};

} // namespace task
