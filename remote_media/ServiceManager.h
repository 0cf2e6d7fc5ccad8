#pragma once

#include "remote_media/AsyncTaskOwner.h"
#include "remote_media/ServicePlugin.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace task
{
class TaskManager;
}

namespace remote_media
{

class ServiceEndPool;
class ServiceTask;

/** The process-wide registry of the upload and streaming sites: one plugin per site that the
    service configuration enables, working services by name, the task pool on which every site's
    uploads run (one worker per site) with the records of those tasks, and the hand-off of addresses
    that reach the program from outside (sign-in redirects). Message thread unless said otherwise. */
class ServiceManager : public AsyncTaskOwner<Service>, private juce::MessageListener
{
public:
    /** A site's name and pictures, for lists of sites. */
    struct Description
    {
        juce::String name;
        juce::Image darkIcon, lightIcon;
    };

    /** Sites are enabled by configuration keys (value exactly "true") and built from the set. */
    explicit ServiceManager (const juce::StringPairArray& configuration,
                             const std::vector<SiteEntry>& siteTable = getSiteTable());
    ServiceManager();
    ~ServiceManager() override;

    /** Start-up, before any other use: the singleton built from the configuration set. */
    static void createInstance (const juce::StringPairArray& configuration,
                                const std::vector<SiteEntry>& siteTable = getSiteTable());

    /** The singleton; made empty when there is none (also after shut-down). Null only while it is
        being made. */
    static ServiceManager* getInstance();

    /** Any thread. The singleton, or null. */
    static ServiceManager* getInstanceWithoutCreating();

    /** The sites in the order of their plugins. */
    static const std::vector<SiteEntry>& getSiteTable();

    // Services ----------------------------------------------------------------------------------

    /** A fresh service of the named site (kept alive by the manager with keep), or null. */
    core::Ref<Service> getService (const juce::String& name, bool keep);

    /** The manager lets go of its reference soon after, on the message thread. */
    void releaseServiceLater (Service* service);

    /** Offers the text to every live service, then, when none took it, to every plugin. */
    bool handleURL (const juce::String& text);

    /** The site a "remote-track://" address or a site's web address belongs to; empty for none. */
    static juce::String getServiceNameForURI (const juce::String& uri);

    /** Any thread. The remote track's stream from a throw-away service of its site, or null. */
    juce::InputStream* createInputStream (const juce::String& uri, bool seekable, int* statusCode);
    juce::URL getStreamURL (const juce::String& uri, juce::String& headersOut);
    RemoteTrackList browse (const juce::String& uri, bool wantFolders, bool wantTracks, const juce::String& searchText,
                            int offset, int limit, Service::BrowseProgress progress);

    // Descriptions ------------------------------------------------------------------------------

    std::vector<Description> getServiceDescriptions() const;

    /** The sites that take the file (kindMask bits), then those that take it once converted. */
    std::vector<Description> getServicesForFile (const juce::String& fileName, int kindMask) const;

    juce::Image getServiceLogo (const juce::String& name) const;
    juce::Image getServiceIcon (const juce::String& name) const;
    juce::String getAllWildcards() const;

    /** Whether files of one extension (with its dot) can be converted to another; installed by the
        converter, none by default. */
    using TranscodeCheck = std::function<bool (const juce::String& fromExtension, const juce::String& toExtension)>;
    void setTranscodeCheck (TranscodeCheck check) { canTranscode = std::move (check); }

    // Tasks -------------------------------------------------------------------------------------

    /** Records the site's task, run on the site's own worker (its plugin's index). */
    TaskRef startTask (const core::Ref<Service>& service, const core::Ref<task::Task>& serviceTask, float priority);

    /** Attaches every registered task listener to the task and tells it of the task. */
    void attachTaskListeners (const TaskRef& wrapping);

    /** Any thread (runs on the message thread and waits for it there). False without a task. */
    bool cancelTask (const core::Ref<Service>& service);

    /** Registers a listener of every service task: it hears at once of the uploads under way. */
    void addTaskListener (task::TaskListener* listener);
    void removeTaskListener (task::TaskListener* listener);

    /** "<site>: <progress>%:<status>", empty while the pool is paused or without a task. */
    juce::String getStatusText (const core::Ref<Service>& service) const;

    /** The end record of the task takes the component (the site's result dialog). */
    void setEndComponent (ServiceTask* serviceTask, juce::Component* component);
    int getEndedTaskCount() const;
    juce::Component* getEndComponent (ServiceTask* serviceTask) const;
    void removeEndedTask (ServiceTask* serviceTask);
    std::map<ServiceTask*, juce::String> getEndMessages() const;

    int getNumPlugins() const { return (int) plugins.size(); }
    int getNumLiveServices() const { return (int) liveServices.size(); }
    const core::Ref<Service>& getLiveService (int index) const { return liveServices[(size_t) index]; }

private:
    void initialiseServices (const juce::StringPairArray& configuration, const std::vector<SiteEntry>& siteTable);
    void handleMessage (const juce::Message&) override;
    int getLane (const Service& service) const;
    const ServicePlugin* findPlugin (const juce::String& name) const;

    /** Runs call with a throw-away service of the URI's site. */
    template <typename Result, typename Call>
    Result withServiceFor (const juce::String& uri, Result empty, Call&& call);

    juce::StringPairArray configuration { true };
    std::vector<std::unique_ptr<ServicePlugin>> plugins;
    std::vector<core::Ref<Service>> liveServices;
    std::vector<Service*> pendingReleases;
    std::vector<task::TaskListener*> taskListeners;
    std::unique_ptr<ServiceEndPool> endPool;
    std::unique_ptr<task::TaskManager> taskManager;
    TranscodeCheck canTranscode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ServiceManager)
};

/** Any thread. The task pool of the uploads; null before the manager exists and after it is gone. */
task::TaskManager* getTaskManager();

/** Shut-down: deletes the sign-in settings, then the manager, which waits for every running upload. */
void shutdownRemoteMedia();

} // namespace remote_media
