#pragma once

#include "services/task/Task.h"

#include <juce_events/juce_events.h>

#include <map>
#include <vector>

namespace task
{

/** The process-wide list of tasks under way, with their name and status as they were when tracked,
    and the count of tasks their owner reports. Message thread. */
class TaskTelltale : public TaskListener, private juce::DeletedAtShutdown
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void telltaleChanged (TaskTelltale*) {}
        virtual void taskCountChanged (TaskTelltale*, int /*count*/) {}
    };

    /** Made on first use. */
    static TaskTelltale* getInstance();

    /** Stops following the tasks still tracked (it does not own them). */
    ~TaskTelltale() override;

    /** Follows the task: its text is its name, ";" and its status. Tracking it again renews the text. */
    void track (Task* task) override;

    void taskAborted (Task* task) override  { forget (task); }
    void taskFinished (Task* task) override { forget (task); }
    void taskDeleted (Task* task) override  { forget (task); }

    /** Tells the listeners when the count differs from the last one. */
    void setTaskCount (int count);
    int getTaskCount() const noexcept { return taskCount; }

    /** The texts of the tracked tasks. */
    juce::StringArray getTaskTexts() const;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

private:
    TaskTelltale() = default;

    void forget (Task* task);
    void notifyChanged();

    /** Calls each listener that is still registered when its turn comes. */
    template <typename Call>
    void callListeners (Call&& call);

    std::vector<Listener*> listeners;
    std::map<Task*, juce::String> tasks;
    int taskCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TaskTelltale)
};

} // namespace task
