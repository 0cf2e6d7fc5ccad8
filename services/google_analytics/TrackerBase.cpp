#include "services/google_analytics/TrackerBase.h"

#include "services/google_analytics/DummyTracker.h"
#include "services/google_analytics/Tracker.h"
#include "services/power/PowerMonitor.h"

#include <atomic>
#include <memory>

namespace google_analytics
{

namespace tracker_base
{

std::unique_ptr<TrackerBase> owned;
std::atomic<TrackerBase*> current { nullptr };
std::unique_ptr<power::PowerMonitor> powerMonitor;

TrackerBase& dummy()
{
    static DummyTracker tracker;
    return tracker;
}

} // namespace tracker_base

bool TrackerBase::isAcceptableEndpoint (const juce::String& endpoint)
{
    if (endpoint.containsAnyOf (" \t\r\n") || ! endpoint.containsOnly (
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~:/?#[]@!$&'()*+,;=%"))
        return false;

    const juce::URL url (endpoint);
    const auto scheme = url.getScheme();
    const auto host = url.getDomain().upToFirstOccurrenceOf (":", false, false);

    if (host.isEmpty() || ! endpoint.startsWith (scheme + "://"))
        return false;

    return scheme == "https" || (scheme == "http" && (host == "127.0.0.1" || host == "localhost"));
}

void TrackerBase::createInstance (const Config& config)
{
    using namespace tracker_base;
    destroyInstance();

    if (config.trackingId.isNotEmpty() && isAcceptableEndpoint (config.endpoint))
        owned = std::make_unique<Tracker> (config);
    else
        owned = std::make_unique<DummyTracker>();

    current.store (owned.get());

    powerMonitor = std::make_unique<power::PowerMonitor> (config.powerBusAddress);
    auto* tracker = owned.get();

    powerMonitor->setSuspendCallback ([tracker]
    {
        tracker->endSession();
        tracker->flushNow();
        tracker->waitForFlush (60000);
    });

    powerMonitor->setResumeCallback ([tracker]
    {
        tracker->endSession();
        tracker->flushIn (30000);
        tracker->startSession();
    });
}

TrackerBase& TrackerBase::getInstance()
{
    auto* tracker = tracker_base::current.load();
    return tracker != nullptr ? *tracker : tracker_base::dummy();
}

void TrackerBase::destroyInstance()
{
    using namespace tracker_base;
    powerMonitor.reset();
    current.store (nullptr);
    owned.reset();
}

} // namespace google_analytics
