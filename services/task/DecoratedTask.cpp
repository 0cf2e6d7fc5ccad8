/*
 * Lets one task stand in for another. The decorated task reports to a Relay, which calls the
 * decorating task's virtual callbacks; by default these copy the new value and notify its own
 * listeners. The relay is a separate object because the decorated task may outlive the decorating
 * one.
 */
#include "services/task/DecoratedTask.h"

namespace task
{

/** The decorated task's one listener: passes what it hears to the decorating task until told to
    stop, and deletes itself when the decorated task goes. */
class DecoratedTask::Relay : public TaskListener
{
public:
    explicit Relay (DecoratedTask& owner) : target (&owner) {}

    void detach()
    {
        // Waits for a call in progress on another thread, so once this returns the target hears
        // nothing more. The lock is re-entrant, so detaching from within a callback does not
        // deadlock.
        const juce::ScopedLock sl (lock);
        target = nullptr;
    }

    void taskDescriptionChanged (Task* task) override { forward ([task] (TaskListener& t) { t.taskDescriptionChanged (task); }); }
    void taskStatusChanged (Task* task) override      { forward ([task] (TaskListener& t) { t.taskStatusChanged (task); }); }
    void taskUpdated (Task* task) override            { forward ([task] (TaskListener& t) { t.taskUpdated (task); }); }

    void taskProgressChanged (Task* task, float percentage) override
    {
        forward ([task, percentage] (TaskListener& t) { t.taskProgressChanged (task, percentage); });
    }

    void taskPropertyChanged (Task* task, lube::Id id) override
    {
        forward ([task, id] (TaskListener& t) { t.taskPropertyChanged (task, id); });
    }

    void taskDeleted (Task*) override
    {
        // The last notification of the decorated task: nothing can reach this relay afterwards.
        delete this;
    }

private:
    template <typename Call>
    void forward (Call&& call)
    {
        // Held during the whole call, which keeps the target from being destroyed halfway through
        // it, provided its destructor detaches first.
        const juce::ScopedLock sl (lock);

        if (target != nullptr)
            call (*target);
    }

    juce::CriticalSection lock;
    TaskListener* target;
};

// The base is initialised first, so the name is read before the reference is moved into decorated.
DecoratedTask::DecoratedTask (core::Ref<Task> decoratedTask)
    : Task (decoratedTask->getName()), relay (new Relay (*this)), decorated (std::move (decoratedTask))
{
    decorated->addListener (relay);
}

DecoratedTask::~DecoratedTask()
{
    stopFollowing();
}

// A subclass with its own callbacks calls this in its destructor, before its members go; the base
// destructor's second call just sets null again.
void DecoratedTask::stopFollowing()
{
    relay->detach();
}

// These ask the decorated task each time, so they are current even before a change has been
// announced here.
juce::String DecoratedTask::getName() const        { return decorated->getName(); }
juce::String DecoratedTask::getStatus() const      { return decorated->getStatus(); }
juce::String DecoratedTask::getDescription() const { return decorated->getDescription(); }

void DecoratedTask::taskDescriptionChanged (Task*)
{
    setDescription (decorated->getDescription(), true);
}

void DecoratedTask::taskStatusChanged (Task*)
{
    setStatus (decorated->getStatus(), true);
}

void DecoratedTask::taskProgressChanged (Task*, float percentage)
{
    setProgress (percentage, true);
}

void DecoratedTask::taskPropertyChanged (Task*, lube::Id id)
{
    copyProperty (id, true);
}

void DecoratedTask::copyProperty (lube::Id id, bool notify)
{
    // The notification carries just the id, so the value is fetched here. With notify false the
    // caller announces the change itself.
    lube::Value value;
    decorated->getProperty (id, value);
    setProperty (id, value, notify);
}

} // namespace task
