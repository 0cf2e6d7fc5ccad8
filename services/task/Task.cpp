/*
 * Stores a task's texts, properties, progress and state flags, and tells listeners about changes.
 * The setters store first and notify after the lock is released, so a listener runs on the
 * caller's thread without blocking other readers. A run goes through prepareToRun, execute and
 * then notifyFinished or notifyAborted; execute does not report the end itself.
 */
#include "services/task/Task.h"

namespace task
{

Task::Task (const juce::String& text) : name (text), description (text), status (text) {}

Task::~Task()
{
    // The subclass part is already destroyed here, so a listener calling getName on the pointer
    // gets this class's version, not an override.
    send<&TaskListener::taskDeleted>();
}

juce::String Task::getName() const
{
    const juce::ScopedLock sl (lock);
    return name;
}

juce::String Task::getStatus() const
{
    const juce::ScopedLock sl (lock);
    return status;
}

juce::String Task::getDescription() const
{
    const juce::ScopedLock sl (lock);
    return description;
}

bool Task::setText (juce::String& stored, const juce::String& text, juce::CriticalSection& textLock)
{
    const juce::ScopedLock sl (textLock);

    // Comparing and storing under one lock means that when two threads set the same new text, only
    // one of them reports a change.
    if (stored == text)
        return false;

    stored = text;
    return true;
}

void Task::setStatus (const juce::String& text, bool notify)
{
    if (setText (status, text, lock) && notify)
        send<&TaskListener::taskStatusChanged>();
}

void Task::setDescription (const juce::String& text, bool notify)
{
    if (setText (description, text, lock) && notify)
        send<&TaskListener::taskDescriptionChanged>();
}

void Task::setProgress (float percentage, bool notify)
{
    const float old = progress.exchange (percentage);

    // Not a bit comparison: NaN against anything, NaN included, counts as a change.
    if (! (old == percentage) && notify)
        sendProgressChanged();
}

void Task::sendProgressChanged()
{
    core::UnaryNotification<Task, TaskListener, float, &TaskListener::taskProgressChanged> notification (getProgress());
    notifier.notify (this, notification);
}

void Task::sendPropertyChanged (lube::Id id)
{
    core::UnaryNotification<Task, TaskListener, lube::Id, &TaskListener::taskPropertyChanged> notification (id);
    notifier.notify (this, notification);
}

void Task::setProgressFraction (double done, double total, bool notify)
{
    // 1 of 4 gives 25. The total is not checked, so 0 of 0 stores NaN.
    setProgress ((float) done * 100.0f / (float) total, notify);
}

bool Task::getProperty (lube::Id id, lube::Value& value) const
{
    const juce::ScopedLock sl (lock);
    const auto found = properties.find (id.getValue());

    if (found == properties.end())
        return false;

    value = found->second;
    return true;
}

void Task::setProperty (lube::Id id, const lube::Value& value, bool notify)
{
    {
        const juce::ScopedLock sl (lock);
        const auto found = properties.find (id.getValue());

        if (found != properties.end() && found->second == value)
            return;

        if (found != properties.end())
            found->second = value;
        else
            properties.emplace (id.getValue(), value);
    }

    if (notify)
        sendPropertyChanged (id);
}

bool Task::execute (void* runContext)
{
    context.store (runContext);
    // Stays set after run() returns, until notifyFinished or notifyAborted clears it.
    running.store (1);
    setProgress (0.0f, false);
    return run();
}

void Task::prepareToRun() noexcept
{
    stopRequested.store (0);
    pauseRequested.store (0);
}

void Task::requestStop() noexcept
{
    stopRequested.store (1);
    pauseRequested.store (0);
}

void Task::requestPause() noexcept
{
    // A pause is a stop that is undone later.
    std::int32_t notStopped = 0;

    // Takes effect only when no stop is pending, so a pause cannot turn an earlier stop into
    // something to resume.
    if (stopRequested.compare_exchange_strong (notStopped, 1))
        pauseRequested.store (1);
}

void Task::notifyUpdated()
{
    send<&TaskListener::taskUpdated>();
}

void Task::notifyAborted()
{
    // Flags and progress are settled before the listeners are called, so one that asks
    // hasSucceeded or isRunning sees the final state.
    succeeded.store (0);
    running.store (0);
    setProgress (0.0f, false);
    send<&TaskListener::taskAborted>();
}

void Task::notifyFinished()
{
    succeeded.store (1);
    running.store (0);
    setProgress (100.0f, false);
    send<&TaskListener::taskFinished>();
}

} // namespace task
