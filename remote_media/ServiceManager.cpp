#include "remote_media/ServiceManager.h"

#include "remote_media/RemoteSettings.h"
#include "remote_media/ServiceEndPool.h"
#include "remote_media/ServiceTask.h"
#include "services/task/TaskManager.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace remote_media
{

namespace service_manager
{
juce::CriticalSection singletonLock;
std::atomic<ServiceManager*> instance { nullptr };
bool creating = false;
std::atomic<task::TaskManager*> pool { nullptr };

const char* const remoteTrackScheme = "remote-track://";
const char* const audioSiteDomain = "soundcloud.com";
const char* const videoSiteDomain = "youtube.com";

/** The progress as %g writes it: six significant digits, no trailing zeros. */
juce::String progressText (float progress)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%g", (double) progress);
    return text;
}
} // namespace service_manager

task::TaskManager* getTaskManager()
{
    return service_manager::pool.load();
}

ServiceManager::ServiceManager (const juce::StringPairArray& config, const std::vector<SiteEntry>& siteTable)
{
    initialiseServices (config, siteTable);
}

ServiceManager::ServiceManager() : ServiceManager (juce::StringPairArray (true))
{
}

void ServiceManager::initialiseServices (const juce::StringPairArray& config, const std::vector<SiteEntry>& siteTable)
{
    configuration = config;

    for (auto& site : siteTable)
        if (configuration.getValue (site.enableKey, "false") == "true")
            plugins.push_back (site.makePlugin (configuration));

    taskManager = std::make_unique<task::TaskManager> (std::max (1, (int) plugins.size()));
    service_manager::pool.store (taskManager.get());
}

ServiceManager::~ServiceManager()
{
    while (! taskListeners.empty())
        removeTaskListener (taskListeners.front());

    endPool.reset();
    taskManager->removeAllJobs (true, -1);
    removeAllTasks();

    service_manager::pool.store (nullptr);
    taskManager->shutdown();
    taskManager.reset();
    plugins.clear();
    liveServices.clear();
}

void ServiceManager::createInstance (const juce::StringPairArray& config, const std::vector<SiteEntry>& siteTable)
{
    auto* made = new ServiceManager (config, siteTable);
    const juce::ScopedLock sl (service_manager::singletonLock);
    jassert (service_manager::instance.load() == nullptr);
    service_manager::instance.store (made);
}

ServiceManager* ServiceManager::getInstance()
{
    if (auto* existing = service_manager::instance.load())
        return existing;

    const juce::ScopedLock sl (service_manager::singletonLock);

    if (service_manager::instance.load() == nullptr && ! service_manager::creating)
    {
        service_manager::creating = true;
        service_manager::instance.store (new ServiceManager());
        service_manager::creating = false;
    }

    return service_manager::instance.load();
}

ServiceManager* ServiceManager::getInstanceWithoutCreating()
{
    return service_manager::instance.load();
}

void shutdownRemoteMedia()
{
    RemoteSettings::deleteInstance();

    ServiceManager* manager = nullptr;

    {
        const juce::ScopedLock sl (service_manager::singletonLock);
        manager = service_manager::instance.exchange (nullptr);
    }

    delete manager;
}

// Services --------------------------------------------------------------------------------------

const ServicePlugin* ServiceManager::findPlugin (const juce::String& name) const
{
    for (auto& plugin : plugins)
        if (plugin->getName() == name)
            return plugin.get();

    return nullptr;
}

core::Ref<Service> ServiceManager::getService (const juce::String& name, bool keep)
{
    auto* plugin = findPlugin (name);

    if (plugin == nullptr)
        return {};

    core::Ref<Service> service (plugin->createService (configuration));

    if (keep)
        liveServices.push_back (service);

    return service;
}

void ServiceManager::releaseServiceLater (Service* service)
{
    pendingReleases.push_back (service);
    postMessage (new juce::Message());
}

void ServiceManager::handleMessage (const juce::Message&)
{
    for (auto* service : pendingReleases)
    {
        auto found = std::find_if (liveServices.begin(), liveServices.end(),
                                   [service] (const core::Ref<Service>& live) { return live.get() == service; });

        if (found != liveServices.end())
            liveServices.erase (found);
    }

    pendingReleases.clear();
}

bool ServiceManager::handleURL (const juce::String& text)
{
    bool taken = false;

    // Every one is asked, even after one said yes; a service may be released while it answers.
    auto live = liveServices;

    for (auto& service : live)
        taken = service->handleURL (text) || taken;

    if (taken)
        return true;

    for (auto& plugin : plugins)
        taken = plugin->handleURL (text) || taken;

    return taken;
}

juce::String ServiceManager::getServiceNameForURI (const juce::String& uri)
{
    if (uri.startsWith (service_manager::remoteTrackScheme))
    {
        auto site = uri.fromFirstOccurrenceOf (service_manager::remoteTrackScheme, false, false)
                       .upToFirstOccurrenceOf ("/", false, false);
        return site.contains ("@") ? site.fromLastOccurrenceOf ("@", false, false) : site;
    }

    if (uri.contains (service_manager::audioSiteDomain))
        return "SoundCloud";

    if (uri.contains (service_manager::videoSiteDomain))
        return "Youtube";

    return {};
}

template <typename Result, typename Call>
Result ServiceManager::withServiceFor (const juce::String& uri, Result empty, Call&& call)
{
    auto service = getService (getServiceNameForURI (uri), false);

    if (service == nullptr)
        return empty;

    auto result = call (*service);
    releaseServiceLater (service.get());
    return result;
}

juce::InputStream* ServiceManager::createInputStream (const juce::String& uri, bool seekable, int* statusCode)
{
    return withServiceFor<juce::InputStream*> (uri, nullptr, [&] (Service& s) { return s.createInputStream (uri, seekable, statusCode); });
}

juce::URL ServiceManager::getStreamURL (const juce::String& uri, juce::String& headersOut)
{
    return withServiceFor<juce::URL> (uri, {}, [&] (Service& s) { return s.getStreamURL (uri, headersOut); });
}

RemoteTrackList ServiceManager::browse (const juce::String& uri, bool wantFolders, bool wantTracks, const juce::String& searchText,
                                       int offset, int limit, Service::BrowseProgress progress)
{
    return withServiceFor<RemoteTrackList> (uri, {}, [&] (Service& s)
    {
        return s.browse (uri, wantFolders, wantTracks, searchText, offset, limit, progress);
    });
}

// Descriptions ----------------------------------------------------------------------------------

std::vector<ServiceManager::Description> ServiceManager::getServiceDescriptions() const
{
    std::vector<Description> descriptions;

    for (auto& plugin : plugins)
        descriptions.push_back ({ plugin->getName(), plugin->getDarkIcon(), plugin->getLightIcon() });

    return descriptions;
}

std::vector<ServiceManager::Description> ServiceManager::getServicesForFile (const juce::String& fileName, int kindMask) const
{
    std::vector<Description> found;
    std::vector<const ServicePlugin*> converting;

    for (auto& plugin : plugins)
    {
        if ((plugin->getKind() & kindMask) == 0)
            continue;

        if (plugin->canUpload (fileName))
            found.push_back ({ plugin->getName(), plugin->getDarkIcon(), {} });
        else
            converting.push_back (plugin.get());
    }

    if (canTranscode == nullptr)
        return found;

    auto extension = fileName.fromLastOccurrenceOf (".", true, false).toLowerCase();

    for (auto* plugin : converting)
    {
        juce::StringArray patterns;
        patterns.addTokens (plugin->getWildcards(), ";", {});
        patterns.removeEmptyStrings();

        for (auto& pattern : patterns)
            if (canTranscode (extension, pattern.fromFirstOccurrenceOf ("*", false, false).trim()))
                found.push_back ({ plugin->getName(), plugin->getDarkIcon(), {} });
    }

    return found;
}

juce::Image ServiceManager::getServiceLogo (const juce::String& name) const
{
    auto* plugin = findPlugin (name);
    return plugin != nullptr ? plugin->getLogo() : juce::Image();
}

juce::Image ServiceManager::getServiceIcon (const juce::String& name) const
{
    auto* plugin = findPlugin (name);
    return plugin != nullptr ? plugin->getDarkIcon() : juce::Image();
}

juce::String ServiceManager::getAllWildcards() const
{
    juce::String all;

    for (auto& plugin : plugins)
        all += plugin->getWildcards();

    return all;
}

// Tasks -----------------------------------------------------------------------------------------

int ServiceManager::getLane (const Service& service) const
{
    auto name = service.getName();

    for (size_t i = 0; i < plugins.size(); ++i)
        if (plugins[i]->getName() == name)
            return (int) i;

    return 0;
}

ServiceManager::TaskRef ServiceManager::startTask (const core::Ref<Service>& service, const core::Ref<task::Task>& serviceTask, float priority)
{
    if (endPool == nullptr)
    {
        endPool = std::make_unique<ServiceEndPool>();
        addTaskListener (endPool.get());
    }

    return AsyncTaskOwner<Service>::startTask (service, serviceTask, priority, getLane (*service));
}

void ServiceManager::attachTaskListeners (const TaskRef& wrapping)
{
    if (wrapping == nullptr || wrapping->getDecoratedTask() == nullptr)
        return;

    for (auto* listener : taskListeners)
    {
        wrapping->addListener (listener);
        listener->taskUpdated (wrapping.get());
        listener->taskProgressChanged (wrapping.get(), 0.0f);
    }
}

bool ServiceManager::cancelTask (const core::Ref<Service>& service)
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager != nullptr && ! messageManager->isThisTheMessageThread())
    {
        struct Call { ServiceManager* manager; const core::Ref<Service>* service; };
        Call call { this, &service };
        auto* result = messageManager->callFunctionOnMessageThread ([] (void* data) -> void*
        {
            auto* c = static_cast<Call*> (data);
            return c->manager->cancelTask (*c->service) ? data : nullptr;
        }, &call);
        return result != nullptr;
    }

    return AsyncTaskOwner<Service>::cancelTask (service);
}

void ServiceManager::addTaskListener (task::TaskListener* listener)
{
    forEachRunningTask ([listener] (const core::Ref<Service>&, const TaskRef& wrapping)
    {
        listener->taskProgressChanged (wrapping.get(), wrapping->getDecoratedTask()->getProgress());
        wrapping->addListener (listener);
    });

    taskListeners.push_back (listener);
}

void ServiceManager::removeTaskListener (task::TaskListener* listener)
{
    auto found = std::find (taskListeners.begin(), taskListeners.end(), listener);

    if (found == taskListeners.end())
        return;

    forEachRunningTask ([listener] (const core::Ref<Service>&, const TaskRef& wrapping) { wrapping->removeListener (listener); });
    taskListeners.erase (found);
}

juce::String ServiceManager::getStatusText (const core::Ref<Service>& service) const
{
    auto wrapping = getTask (service);

    if (wrapping == nullptr || taskManager == nullptr || taskManager->isPaused())
        return {};

    auto* work = wrapping->getDecoratedTask();
    return service->getName() + ": " + service_manager::progressText (work->getProgress()) + "%:" + work->getStatus();
}

void ServiceManager::setEndComponent (ServiceTask* serviceTask, juce::Component* component)
{
    if (endPool != nullptr)
        endPool->setEndComponent (serviceTask, component);
    else
        delete component; // nobody would ever show or free it
}

int ServiceManager::getEndedTaskCount() const
{
    return endPool != nullptr ? endPool->getEndedTaskCount() : 0;
}

juce::Component* ServiceManager::getEndComponent (ServiceTask* serviceTask) const
{
    return endPool != nullptr ? endPool->getEndComponent (serviceTask) : nullptr;
}

void ServiceManager::removeEndedTask (ServiceTask* serviceTask)
{
    if (endPool != nullptr)
        endPool->removeEndedTask (serviceTask);
}

std::map<ServiceTask*, juce::String> ServiceManager::getEndMessages() const
{
    return endPool != nullptr ? endPool->getEndMessages() : std::map<ServiceTask*, juce::String>();
}

} // namespace remote_media
