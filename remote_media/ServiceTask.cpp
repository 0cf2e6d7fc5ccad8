/*
 * Runs a site's upload as a pool task; starting it and both ways of ending it go through the
 * service manager, which holds at most one task for a site.
 */
#include "remote_media/ServiceTask.h"

#include "remote_media/ServiceManager.h"
#include "services/task/AsyncThreadedTask.h"

namespace remote_media
{

ServiceTask::ServiceTask (core::Ref<Service> s)
    : task::Task (s->getName() + " Upload"),
      site (std::move (s))
{
    setStatus (juce::translate ("waiting"), false);
}

bool ServiceTask::run()
{
    site->runTask (*this);
    // A stop asked for during runTask gives false even if the site finished its work.
    return shouldContinue();
}

void ServiceTask::cancel()
{
    // Ending a task never creates a manager; without one this does nothing.
    if (auto* manager = ServiceManager::getInstanceWithoutCreating())
        manager->releaseServiceLater (site.get());
}

void ServiceTask::requestStop()
{
    if (auto* manager = ServiceManager::getInstanceWithoutCreating())
        manager->cancelTask (site);
}

bool startServiceTask (Service& site)
{
    auto* manager = ServiceManager::getInstance();

    if (manager == nullptr || manager->hasTask (&site))
        return false;

    core::Ref<ServiceTask> serviceTask (new ServiceTask (&site));
    auto wrapping = manager->startTask (&site, serviceTask, 0.1f);
    manager->attachTaskListeners (wrapping);
    return wrapping->execute (getTaskManager());
}

} // namespace remote_media
