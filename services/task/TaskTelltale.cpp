/*
 * Keeps one map from tracked tasks to their texts and tells the registered listeners when it
 * changes. Tracking also registers this object with the task, whose end or deletion callbacks lead
 * to forget, which undoes both. The task count is separate state with its own notification. Only
 * the instance pointer and its creation flag are guarded by a lock.
 */
#include "services/task/TaskTelltale.h"

#include <algorithm>

namespace task
{

namespace task_telltale
{

TaskTelltale* instance = nullptr;
bool isBeingCreated = false;
juce::CriticalSection creationLock;

} // namespace task_telltale

// Walks a copy, so a listener may add or remove listeners during its call. One removed meanwhile
// fails the search and is skipped; one added meanwhile waits for the next round.
template <typename Call>
void TaskTelltale::callListeners (Call&& call)
{
    for (auto* listener : std::vector<Listener*> (listeners))
        if (std::find (listeners.begin(), listeners.end(), listener) != listeners.end())
            call (*listener);
}

TaskTelltale* TaskTelltale::getInstance()
{
    using namespace task_telltale;
    const juce::ScopedLock sl (creationLock);

    // A call made while the telltale is being made answers null rather than making a second one.
    if (instance == nullptr && ! isBeingCreated)
    {
        // The lock is re-entrant, so a nested call on this thread gets past it and only this flag
        // stops it.
        isBeingCreated = true;
        instance = new TaskTelltale();
        isBeingCreated = false;
    }

    return instance;
}

TaskTelltale::~TaskTelltale()
{
    for (auto& entry : tasks)
        entry.first->removeListener (static_cast<TaskListener*> (this));

    tasks.clear();
    // Listeners are told while the instance pointer is still set, and find an empty list.
    notifyChanged();

    const juce::ScopedLock sl (task_telltale::creationLock);

    if (task_telltale::instance == this)
        task_telltale::instance = nullptr;
}

void TaskTelltale::track (Task* task)
{
    tasks[task] = task->getName() + ";" + task->getStatus();
    task->addListener (static_cast<TaskListener*> (this));
    notifyChanged();
}

void TaskTelltale::forget (Task* task)
{
    // A second ending for the same task stops here, so listeners hear of it once.
    if (tasks.erase (task) == 0)
        return;

    task->removeListener (static_cast<TaskListener*> (this));
    notifyChanged();
}

void TaskTelltale::setTaskCount (int count)
{
    if (count == taskCount)
        return;

    taskCount = count;

    callListeners ([this, count] (Listener& l) { l.taskCountChanged (this, count); });
}

juce::StringArray TaskTelltale::getTaskTexts() const
{
    juce::StringArray texts;

    for (const auto& entry : tasks)
        texts.add (entry.second);

    return texts;
}

void TaskTelltale::addListener (Listener* listener)
{
    if (std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void TaskTelltale::removeListener (Listener* listener)
{
    listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
}

void TaskTelltale::notifyChanged()
{
    callListeners ([this] (Listener& l) { l.telltaleChanged (this); });
}

} // namespace task
