#pragma once

#include "base/core/Ref.h"
#include "base/vice/StoppableObject.h"
#include "remote_media/Service.h"
#include "services/task/Task.h"

namespace remote_media
{

/** The background work of one site's upload: runs the site's runTask on the site's worker thread of
    the task pool, and can be stopped from the user interface. Its name is "<site> Upload". */
class ServiceTask : public task::Task, public vice::StoppableObject
{
public:
    explicit ServiceTask (core::Ref<Service> site);

    const core::Ref<Service>& getService() const noexcept { return site; }

    /** Worker thread. True when no stop was asked for while the site worked. */
    bool run() override;

    /** Message thread (the wrapping task's cancel): the manager lets go of the site. */
    void cancel() override;

    /** A pause of the pool never interrupts an upload. */
    bool isPausable() const override { return false; }

    /** Any thread. */
    bool shouldStop() override { return ! shouldContinue(); }

    /** Any thread: the manager's cancel of this site's task, run on the message thread. Callers
        holding a task::Task pointer reach Task::requestStop, the plain stop flag, instead. */
    void requestStop() override;

private:
    core::Ref<Service> site;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ServiceTask)
};

/** Message thread. Starts the site's upload task through the service manager, unless the site
    already has one running; returns whether it started. */
bool startServiceTask (Service& site);

} // namespace remote_media
