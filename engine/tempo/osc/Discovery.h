#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct _DNSServiceRef_t;

namespace osc
{

/** Finds remote apps and announces this application with DNS-SD in the domain "local". Browsing runs on
    its own thread "OSC::Discovery", which also calls the listener. Without a DNS-SD daemon every call
    fails: browsing ends at once and nothing is registered. */
class Discovery : private juce::Thread
{
public:
    /** Told of services of the browsed type. Called on the discovery's thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void serviceAdded (const juce::String& host, int port, const juce::String& name, const juce::String& type) = 0;
        virtual void serviceRemoved (const juce::String& host, int port) = 0;
    };

    /** The values of the TXT record. It carries no user or computer name: whoever browses the local
        network would read them. */
    struct HostDescription
    {
        juce::String name;
        juce::String version;
        juce::String fullVersion;
        juce::String operatingSystemName;

        /** This application's values. */
        static HostDescription ofThisApplication();
    };

    /** The name under which the service is announced. */
    static constexpr const char* serviceName = "Calderwave";
    /** The type that stands for a USB link: reserved, never browsed nor registered. */
    static constexpr const char* usbType = "peertalk";
    /** How long a resolve or a host look-up may hold the discovery thread. */
    static constexpr int lookUpTimeOutMs = 5000;

    Discovery (Listener* listener, const HostDescription& host);
    ~Discovery() override;

    /** Starts browsing for the type once; later calls are ignored until stopBrowsing. */
    void browse (const juce::String& type, const juce::String& domain);
    /** Ends browsing; false when the thread had to be killed because it did not end in time. */
    bool stopBrowsing();

    /** Announces this application once under the type; later calls are ignored until unregisterService. */
    void registerService (int port, const juce::String& type);
    void unregisterService();
    bool isRegistered() const;

    /** The first IPv4 address of the host, or nothing when the look-up fails or is not done within the
        time-out, or giveUp (asked every few tens of milliseconds) says so: a name that nobody answers
        must not hold the caller. Any thread. */
    static std::optional<juce::String> lookUpIPv4 (const juce::String& hostName, int timeoutMs,
                                                   const std::function<bool()>& giveUp = {});

    /** The bytes of the TXT record, six keys in order. */
    const juce::MemoryBlock& getTxtRecord() const noexcept { return txtRecord; }

private:
    Listener* const listener;
    juce::MemoryBlock txtRecord;
    _DNSServiceRef_t* registration = nullptr;
    _DNSServiceRef_t* browsing = nullptr;
    juce::String registeredType;
    juce::String browsedType;
    juce::String domain;
    juce::CriticalSection lock;
    /** Where each service added was found ("name.type" to host and port): a service that goes away may
        no longer answer a resolve, yet its client must be found. Discovery thread only. */
    std::map<juce::String, std::pair<juce::String, int>> foundServices;

    /** A browse reply, handled once the library has returned. */
    struct BrowseEvent
    {
        std::uint32_t flags;
        std::uint32_t interfaceIndex;
        std::string name, type, domain;
    };

    std::vector<BrowseEvent> browseEvents;

    void run() override;
    void processResults();
    void handleBrowseEvent (const BrowseEvent& event);

    struct Callbacks;

    JUCE_DECLARE_NON_COPYABLE (Discovery)
};

} // namespace osc
