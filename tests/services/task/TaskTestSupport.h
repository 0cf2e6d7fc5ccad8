#pragma once

#include "services/task/Task.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <vector>

namespace task_test
{

/** A task whose work is a function given by the test. */
class ScriptedTask : public task::Task
{
public:
    using Body = std::function<bool (ScriptedTask&)>;

    ScriptedTask (const juce::String& name, Body b) : task::Task (name), body (std::move (b)) {}

    bool run() override { return body (*this); }
    bool isPausable() const override { return pausable; }

    bool pausable = true;

private:
    Body body;
};

/** A task that waits, polling its stop request, until the test opens its gate. */
inline ScriptedTask* makeGatedTask (const juce::String& name, juce::WaitableEvent& gate, bool obeysStop = true)
{
    return new ScriptedTask (name, [&gate, obeysStop] (ScriptedTask& t)
    {
        while (! gate.wait (1))
            if (obeysStop && ! t.shouldContinue())
                return false;

        return true;
    });
}

/** Records what a task tells, as text, with whether it came on the message thread. Plain fields:
    a notification from the wrong thread shows up under ThreadSanitizer. */
class Recorder : public task::TaskListener
{
public:
    void taskUpdated (task::Task*) override { add ("updated"); }
    void taskAborted (task::Task*) override { add ("aborted"); }
    void taskFinished (task::Task* t) override { add ("finished " + juce::String (t->getProgress())); }
    void taskDescriptionChanged (task::Task* t) override { add ("description " + t->getDescription()); }
    void taskStatusChanged (task::Task* t) override { add ("status " + t->getStatus()); }
    void taskProgressChanged (task::Task*, float p) override { add ("progress " + juce::String (p)); }
    void taskPropertyChanged (task::Task*, lube::Id id) override { add ("property " + juce::String ((juce::int64) id.getValue())); }

    juce::StringArray events;
    bool allOnMessageThread = true;

private:
    void add (const juce::String& event)
    {
        allOnMessageThread = allOnMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
        events.add (event);
    }
};

} // namespace task_test
