/*
 * Announces this application over DNS-SD and follows the services of one type as they come and go.
 * The browsing thread polls the library, whose replies only queue events; each event is then
 * resolved to a host name and port, looked up as an IPv4 address and passed to the listener. The
 * type members double as "already started" flags and are guarded, with the service references, by
 * the object's lock. Where that lock and the library lock are held together, the object's lock is
 * taken first; keep this order, or two threads can block each other.
 */
#include "engine/tempo/osc/Discovery.h"

#include "base/vice/TextUtilities.h"

#include <juce_events/juce_events.h>

#include <arpa/inet.h>
#include <dns_sd.h>
#include <netdb.h>
#include <sys/select.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace osc
{

namespace discovery
{

/** A wait of the discovery thread looks at its exit flag at least this often: stopping never waits
    for a resolve or a look-up to end. */
constexpr int exitCheckMs = 50;

/** The library sets up its D-Bus connection on first use, and D-Bus's own set-up is not safe from two
    threads at once: every reference is made and freed under this lock. */
juce::CriticalSection libraryLock;

// True only when there is something to read; a time-out and an error both give false. The range
// check comes first because FD_SET on a descriptor outside 0..FD_SETSIZE - 1 writes outside the
// set. A time-out of 0 polls, and 1500 becomes 1 s and 500000 microseconds.
bool waitReadable (int fd, int timeoutMs)
{
    if (fd < 0 || fd >= FD_SETSIZE)
        return false;

    fd_set readable;
    FD_ZERO (&readable);
    FD_SET (fd, &readable);
    timeval timeOut { timeoutMs / 1000, (timeoutMs % 1000) * 1000 };
    return ::select (fd + 1, &readable, nullptr, nullptr, &timeOut) > 0;
}

/** The first IPv4 address of the host; blocks as long as the system's resolver takes. */
std::optional<juce::String> resolveIPv4 (const std::string& hostName)
{
    addrinfo hints {};
    // Asking for IPv4 alone is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;

    if (::getaddrinfo (hostName.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return std::nullopt;

    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop (AF_INET, &reinterpret_cast<const sockaddr_in*> (found->ai_addr)->sin_addr, text, sizeof (text));
    ::freeaddrinfo (found);
    return juce::String (text);
}

} // namespace discovery

// The look-up runs on a thread of its own, left to finish alone when late.
std::optional<juce::String> Discovery::lookUpIPv4 (const juce::String& hostName, int timeoutMs, const std::function<bool()>& giveUp)
{
    struct LookUp
    {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::optional<juce::String> address;
    };

    // Owned by both the caller and the detached thread, and freed by whichever ends last: the
    // caller may be gone while getaddrinfo still runs, so the thread must capture nothing from the
    // caller's stack by reference.
    auto lookUp = std::make_shared<LookUp>();

    std::thread ([lookUp, name = hostName.toStdString()] {
        auto address = discovery::resolveIPv4 (name);
        const std::scoped_lock lock (lookUp->mutex);
        lookUp->address = std::move (address);
        lookUp->finished = true;
        lookUp->done.notify_all();
    }).detach();

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    std::unique_lock lock (lookUp->mutex);

    while (! lookUp->finished && ! (giveUp && giveUp()))
    {
        // Waits in slices so that giveUp is asked in between: a time-out of 120 ms wakes at about
        // 50, 100 and 120 ms. Only the slice that ends at the deadline breaks the loop. giveUp
        // runs with the look-up's mutex held.
        const auto slice = std::min (end, std::chrono::steady_clock::now() + std::chrono::milliseconds (discovery::exitCheckMs));

        if (! lookUp->done.wait_until (lock, slice, [&] { return lookUp->finished; }) && slice == end)
            break;
    }

    // Still empty when the look-up is unfinished or failed. The lock is held while the value is
    // copied.
    return lookUp->address;
}

namespace discovery
{

// Text that is not valid UTF-8 becomes an empty string, which the callers treat like a missing
// one.
juce::String textOrEmpty (const char* outside)
{
    return vice::textFromOutside (outside, vice::InvalidUtf8::refuse).value_or (juce::String());
}

/** A resolve reply: the host name and port that the service gave, looked up after the library returned. */
struct ResolvedService
{
    juce::String hostName, host;
    int port = 0;
    bool answered = false;
};

} // namespace discovery

struct Discovery::Callbacks
{
    static void DNSSD_API registerReply (DNSServiceRef, DNSServiceFlags, DNSServiceErrorType, const char*, const char*, const char*, void*) {}

    static void DNSSD_API resolveReply (DNSServiceRef, DNSServiceFlags, uint32_t, DNSServiceErrorType errorCode, const char*,
                                        const char* hostTarget, uint16_t port, uint16_t, const unsigned char*, void* context)
    {
        if (context == nullptr)
            return;

        auto& resolved = *static_cast<discovery::ResolvedService*> (context);
        // Set on an error too: it ends the wait in handleBrowseEvent, which then finds no host
        // name and skips the look-up.
        resolved.answered = true;

        if (errorCode != kDNSServiceErr_NoError)
            return;

        resolved.hostName = discovery::textOrEmpty (hostTarget);

        if (resolved.hostName.endsWithChar ('.'))
            resolved.hostName = resolved.hostName.dropLastCharacters (1);

        // The library gives the port in network byte order.
        resolved.port = ntohs (port);
    }

    static void DNSSD_API browseReply (DNSServiceRef, DNSServiceFlags flags, uint32_t interfaceIndex, DNSServiceErrorType errorCode,
                                       const char* name, const char* type, const char* replyDomain, void* context)
    {
        if (context == nullptr || errorCode != kDNSServiceErr_NoError)
            return;

        // Resolving waits for the daemon: it runs after this reply, outside the library's own lock.
        static_cast<Discovery*> (context)->browseEvents.push_back ({ flags, interfaceIndex, name, type, replyDomain });
    }
};

// Resolves the event, then updates foundServices and tells the listener. Both additions and
// removals go through the resolve. The resolve and the look-up each have their own time-out of 5
// s, so one event can hold the thread for about 10 s unless it is told to exit.
void Discovery::handleBrowseEvent (const BrowseEvent& event)
{
    discovery::ResolvedService resolved;
    DNSServiceRef resolving = nullptr;
    DNSServiceErrorType started;

    {
        const juce::ScopedLock library (discovery::libraryLock);
        started = DNSServiceResolve (&resolving, 0, event.interfaceIndex, event.name.c_str(), event.type.c_str(), event.domain.c_str(),
                                     Callbacks::resolveReply, &resolved);
    }

    if (started == kDNSServiceErr_NoError)
    {
        // The daemon may need several exchanges before the answer, and a removed service may never
        // answer: give up after the time-out.
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) lookUpTimeOutMs;

        while (! resolved.answered && ! threadShouldExit())
        {
            // The unsigned subtraction stays right when the millisecond counter wraps: a start at
            // 4294967000 puts the end at 4704, and at a count of 100 there are 4604 ms left.
            const auto left = (int) (end - juce::Time::getMillisecondCounter());

            if (left <= 0 || left > lookUpTimeOutMs)
                break;

            // DNSServiceProcessResult blocks until a reply comes, so it is called only once the
            // socket is readable.
            if (discovery::waitReadable (DNSServiceRefSockFD (resolving), std::min (left, discovery::exitCheckMs))
                && DNSServiceProcessResult (resolving) != kDNSServiceErr_NoError)
                break;
        }

        // The reference must be freed before this method returns, as its callback writes to the
        // local resolved.
        const juce::ScopedLock library (discovery::libraryLock);
        DNSServiceRefDeallocate (resolving);
    }

    // The host name becomes an address here, not in the reply: there it would hold the library.
    const auto address = resolved.hostName.isNotEmpty()
                           ? lookUpIPv4 (resolved.hostName, lookUpTimeOutMs, [this] { return threadShouldExit(); })
                           : std::nullopt;
    resolved.host = address.value_or (juce::String());
    // Without an address the port is dropped too, so the listener gets either a full pair or an
    // empty host with port 0.
    resolved.port = address.has_value() ? resolved.port : 0;

    // Once the thread is told to stop, the listener is no longer called for this event.
    if (threadShouldExit())
        return;

    const auto serviceName = discovery::textOrEmpty (event.name.c_str());
    const auto serviceType = discovery::textOrEmpty (event.type.c_str());
    const auto serviceKey = serviceName + "." + serviceType;

    if ((event.flags & kDNSServiceFlagsAdd) != 0)
    {
        foundServices[serviceKey] = { resolved.host, resolved.port };

        if (listener != nullptr)
            listener->serviceAdded (resolved.host, resolved.port, serviceName, serviceType);

        return;
    }

    // A removal that did not resolve takes the host and port stored when the service was added, so
    // that the listener can match it to its client. A service not in the map is still reported,
    // with what the resolve gave.
    if (auto found = foundServices.find (serviceKey); found != foundServices.end())
    {
        if (resolved.host.isEmpty())
            std::tie (resolved.host, resolved.port) = found->second;

        foundServices.erase (found);
    }

    if (listener != nullptr)
        listener->serviceRemoved (resolved.host, resolved.port);
}

Discovery::HostDescription Discovery::HostDescription::ofThisApplication()
{
    HostDescription host;
    host.name = serviceName;

    // Without a JUCE application object the name stays serviceName and the versions stay empty.
    if (auto* application = juce::JUCEApplicationBase::getInstance())
    {
        host.name = application->getApplicationName();
        host.version = application->getApplicationVersion() + " (64bits)";
        host.fullVersion = host.version;
    }

    host.operatingSystemName = juce::SystemStats::getOperatingSystemName();
    return host;
}

Discovery::Discovery (Listener* listenerToUse, const HostDescription& host)
    : juce::Thread ("OSC::Discovery"), listener (listenerToUse), domain ("local")
{
    TXTRecordRef record;
    // With no buffer given, the library allocates the record itself; it is freed below, after its
    // bytes are copied into txtRecord.
    TXTRecordCreate (&record, 0, nullptr);

    const std::pair<const char*, juce::String> pairs[] = {
        { "name", host.name },
        { "version", host.version },
        { "fullVersion", host.fullVersion },
        { "computerName", {} },
        { "fullUserName", {} },
        { "operatingSystemName", host.operatingSystemName },
    };

    for (auto& [key, value] : pairs)
    {
        const auto utf8 = value.toUTF8();
        // The length is passed in one byte: without the limit, 256 would become 0.
        const auto size = std::min<std::size_t> (utf8.sizeInBytes() - 1, 255);

        if (TXTRecordSetValue (&record, key, (uint8_t) size, utf8.getAddress()) != kDNSServiceErr_NoError)
            break;
    }

    txtRecord.append (TXTRecordGetBytesPtr (&record), TXTRecordGetLength (&record));
    TXTRecordDeallocate (&record);
}

// The thread uses the members and the listener, so it has to end before they go.
Discovery::~Discovery()
{
    unregisterService();
    stopBrowsing();
}

void Discovery::browse (const juce::String& type, const juce::String& domainToBrowse)
{
    const juce::ScopedLock scoped (lock);

    // browsedType stays set even when the thread ends early because browsing failed: a new attempt
    // needs stopBrowsing first.
    if (browsedType.isNotEmpty())
        return;

    browsedType = type;
    domain = domainToBrowse;

    if (type != usbType)
        startThread();
}

bool Discovery::stopBrowsing()
{
    {
        const juce::ScopedLock scoped (lock);

        if (browsedType.isEmpty() || browsedType == usbType)
        {
            browsedType = {};
            return true;
        }
    }

    // The lock is released by now, because run takes it too: holding it here could keep the thread
    // from ending until the 10 s are over.
    const auto endedInTime = stopThread (10000);

    const juce::ScopedLock scoped (lock);
    const juce::ScopedLock library (discovery::libraryLock);

    // Freed only after the thread has ended, since processResults uses this reference without the
    // lock.
    if (browsing != nullptr)
        DNSServiceRefDeallocate (browsing);

    browsing = nullptr;
    browsedType = {};
    return endedInTime;
}

void Discovery::registerService (int port, const juce::String& type)
{
    const juce::ScopedLock scoped (lock);

    if (registeredType.isNotEmpty())
        return;

    // Set before anything can fail, so a refused port or a failed registration also blocks later
    // calls until unregisterService. isRegistered goes by the reference instead.
    registeredType = type;

    if (type == usbType || registration != nullptr || ! juce::isPositiveAndBelow (port, 65536))
        return;

    const juce::ScopedLock library (discovery::libraryLock);

    if (DNSServiceRegister (&registration, 0, 0, serviceName, type.toRawUTF8(), "local", nullptr, htons ((uint16_t) port),
                            (uint16_t) txtRecord.getSize(), txtRecord.getData(), Callbacks::registerReply, nullptr)
        != kDNSServiceErr_NoError)
        registration = nullptr;
}

void Discovery::unregisterService()
{
    const juce::ScopedLock scoped (lock);

    if (registeredType != usbType && registration != nullptr)
    {
        const juce::ScopedLock library (discovery::libraryLock);
        DNSServiceRefDeallocate (registration);
        registration = nullptr;
    }

    registeredType = {};
}

bool Discovery::isRegistered() const
{
    const juce::ScopedLock scoped (lock);
    return registration != nullptr;
}

void Discovery::run()
{
    DNSServiceRef reference = nullptr;
    juce::String type;

    {
        const juce::ScopedLock scoped (lock);
        type = browsedType;
    }

    {
        const juce::ScopedLock library (discovery::libraryLock);

        // Passes this object as the context that browseReply casts back. On failure the thread
        // simply ends, and browsing stays null.
        if (DNSServiceBrowse (&reference, 0, 0, type.toRawUTF8(), domain.toRawUTF8(), Callbacks::browseReply, this) != kDNSServiceErr_NoError)
            return;
    }

    {
        const juce::ScopedLock scoped (lock);
        browsing = reference;
    }

    processResults();
}

void Discovery::processResults()
{
    const auto fd = DNSServiceRefSockFD (browsing);

    while (! threadShouldExit())
    {
        // Polls without waiting, so the only long pause is the wait below. A library error ends
        // the thread.
        if (discovery::waitReadable (fd, 0) && DNSServiceProcessResult (browsing) != kDNSServiceErr_NoError)
            return;

        // Takes the whole queue and leaves an empty one, so each event is handled once.
        for (auto events = std::exchange (browseEvents, {}); auto& event : events)
        {
            if (threadShouldExit())
                return;

            handleBrowseEvent (event);
        }

        // stopThread wakes this wait early; otherwise a new reply may go unread for up to a
        // second.
        wait (1000);
    }
}

} // namespace osc
