#pragma once

#include "base/core/Notification.h"
#include "base/core/Notifier.h"
#include "lube/model/Serializable.h"
#include "lube/model/Value.h"
#include "services/task/TaskListener.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <map>

namespace task
{

/** One unit of background work that the user can follow: a name, a description, a status text, a
    progress percentage, named properties and state flags, with listeners told of every change on
    the thread that made it. Shared by reference count (core::Ref).

    Texts and properties are guarded by the task's lock and the flags are atomic, so any thread may
    read or set them. The listener list belongs to one thread at a time: the one that notifies. */
class Task : public lube::Serializable
{
public:
    /** The text is the name, the description and the status. */
    explicit Task (const juce::String& name);

    /** Tells the listeners taskDeleted first. */
    ~Task() override;

    /** A task has no text form: an empty text, and reading one is refused. */
    juce::String serialize() const override { return {}; }
    bool deserialize (core::Ref<lube::TokenStreamInternals>&) override { return false; }

    virtual juce::String getName() const;
    virtual juce::String getStatus() const;
    virtual juce::String getDescription() const;

    /** Does the work on the calling thread; true when it completed. Polls shouldContinue and
        returns false early when it turns false. */
    virtual bool run() = 0;

    /** Asks the work to stop; nothing here. */
    virtual void cancel() {}

    /** Whether a pause of the pool may interrupt this task. */
    virtual bool isPausable() const { return true; }

    /** Any thread. An equal text changes nothing and tells nobody. */
    void setStatus (const juce::String& text, bool notify = true);
    void setDescription (const juce::String& text, bool notify = true);

    /** Any thread. Not clamped; a change to or from NaN counts as a change. */
    void setProgress (float percentage, bool notify = true);
    void setProgressFraction (double done, double total, bool notify = true);
    float getProgress() const noexcept { return progress.load(); }

    /** Any thread. Copies the value under the id; false when there is none. */
    bool getProperty (lube::Id id, lube::Value& value) const;

    /** Any thread. A value equal to the stored one changes nothing and tells nobody. */
    void setProperty (lube::Id id, const lube::Value& value, bool notify = true);

    /** Starts the task on the calling thread: stores the context (for a task run by the pool, its
        task::TaskManager), marks it running, resets the progress and returns run(). A stop asked
        for before this call is kept. */
    bool execute (void* context);

    /** Forgets an earlier stop or pause request, so the task can run again. The pool calls it when
        it hands the task to a worker, under the lock its stop requests take, so that a stop asked
        for while the worker starts is never lost. */
    void prepareToRun() noexcept;
    void* getContext() const noexcept { return context.load(); }

    /** Any thread. */
    bool shouldContinue() const noexcept { return stopRequested.load() == 0; }
    void requestStop() noexcept;
    void requestPause() noexcept;
    bool isPauseRequested() const noexcept { return pauseRequested.load() == 1; }
    bool isRunning() const noexcept { return running.load() == 1; }
    bool hasSucceeded() const noexcept { return succeeded.load() == 1; }

    void notifyUpdated();
    /** Not succeeded, not running, progress 0; then taskAborted. */
    void notifyAborted();
    /** Succeeded, not running, progress 100; then taskFinished. */
    void notifyFinished();

    /** The listener is not owned and removes itself before it is destroyed. */
    void addListener (TaskListener* listener) { notifier.addListener (listener); }
    void removeListener (TaskListener* listener) { notifier.removeListener (listener); }
    using lube::Object::addListener;
    using lube::Object::removeListener;

protected:
    /** Calls a TaskListener operation that takes only the task on every listener. */
    template <void (TaskListener::*method) (Task*)>
    void send();

    /** taskProgressChanged with the current progress. */
    void sendProgressChanged();
    void sendPropertyChanged (lube::Id id);

private:
    static bool setText (juce::String& stored, const juce::String& text, juce::CriticalSection& lock);

    core::Notifier<Task, TaskListener> notifier;
    std::map<std::uint64_t, lube::Value> properties;
    std::atomic<void*> context { nullptr };
    juce::String name, description, status;
    juce::CriticalSection lock;
    std::atomic<std::int32_t> running { 0 }, succeeded { 0 }, stopRequested { 0 }, pauseRequested { 0 };
    std::atomic<float> progress { 0.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Task)
};

template <void (TaskListener::*method) (Task*)>
void Task::send()
{
    core::NullaryNotification<Task, TaskListener, method> notification;
    notifier.notify (this, notification);
}

} // namespace task
