#pragma once

#include "lube/model/Id.h"

namespace task
{

class Task;

/** Hears of a task's changes, on the thread that made them (for a task run by the pool through a
    task::AsyncThreadedTask, the message thread). Every operation has an empty default. */
class TaskListener
{
public:
    virtual ~TaskListener() = default;

    virtual void taskUpdated (Task*) {}
    /** The task ended without completing: failed, stopped, or taken off the pool before it ran. */
    virtual void taskAborted (Task*) {}
    /** The task completed. */
    virtual void taskFinished (Task*) {}
    virtual void taskDescriptionChanged (Task*) {}
    virtual void taskStatusChanged (Task*) {}
    virtual void taskProgressChanged (Task*, float /*percentage*/) {}
    virtual void taskPropertyChanged (Task*, lube::Id) {}
    /** Sent from the task's destructor, before anything is torn down. */
    virtual void taskDeleted (Task*) {}
    /** Not a notification: a request to follow the task (only the telltale answers it). */
    virtual void track (Task*) {}
};

} // namespace task
