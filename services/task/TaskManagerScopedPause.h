#pragma once

#include "services/task/TaskManager.h"

namespace task
{

/** Pauses the pool (no time-out) for its lifetime. */
class TaskManagerScopedPause
{
public:
    explicit TaskManagerScopedPause (TaskManager& m) : manager (m) { manager.pause (-1); }
    ~TaskManagerScopedPause() { manager.resume(); }

private:
    TaskManager& manager;

    JUCE_DECLARE_NON_COPYABLE (TaskManagerScopedPause)
};

} // namespace task
