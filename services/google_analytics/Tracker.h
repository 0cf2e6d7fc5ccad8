#pragma once

#include "services/google_analytics/HitQueue.h"
#include "services/google_analytics/TrackerBase.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>

namespace google_analytics
{

/** The real tracker: hits are queued on any thread and sent by the thread "GATracker", one POST
    per hit, at each flush (every flush interval, and when asked). The first failed send switches
    the tracker off until the next session start. While the user has not allowed anonymous data, no
    hit is recorded or sent at all, session starts and ends included. */
class Tracker : public TrackerBase, private juce::Thread, private juce::MultiTimer
{
public:
    /** Message thread. The endpoint must be acceptable (TrackerBase::isAcceptableEndpoint). */
    explicit Tracker (const Config& config);

    /** Message thread. Stops the sender thread (its request is cancelled) and drops unsent hits. */
    ~Tracker() override;

    void flushNow() override;
    void flushIn (int delayMs) override;
    bool waitForFlush (int timeoutMs) override;
    void optOut() override;
    void optIn() override;

    void setClientId (const juce::String& text) override     { setText (clientId, text); }
    void setUserId (const juce::String& text) override       { setText (userId, text); }
    void setUserIp (const juce::String& text) override       { setText (userIp, text); }
    void setUserAgent (const juce::String& text) override    { setText (userAgent, text); }
    void setAppName (const juce::String& text) override      { setText (appName, text); }
    void setAppVersion (const juce::String& text) override   { setText (appVersion, text); }
    void setAppId (const juce::String& text) override        { setText (appId, text); }
    void setScreenResolution (const juce::String& text) override { setText (screenResolution, text); }
    void setViewport (const juce::String& text) override     { setText (viewport, text); }
    void setUserLanguage (const juce::String& text) override { setText (userLanguage, text); }
    void setCustomDimension (int index, const juce::String& value) override;
    void setCustomMetric (int index, const juce::String& value) override;

    juce::String getClientId() const override;
    juce::String getUserAgent() const override;

    void trackPageview (const juce::String& host, const juce::String& path, const juce::String& title) override;
    void trackEvent (const juce::String& category, const juce::String& action, const juce::String& label,
                     int value, bool interactive) override;
    void trackNonInteractiveEvent (const juce::String& category, const juce::String& action,
                                   const juce::String& label, int value) override;
    void trackException (const juce::String& description, bool fatal) override;
    void trackTiming (const juce::String& category, const juce::String& variable, const juce::String& label,
                      std::int64_t timeMs) override;
    void trackScreenview (const juce::String& screenName, const juce::String& appName,
                          const juce::String& appVersion) override;
    void startSession() override;
    void endSession() override;

    /** Whether a failed send has switched the tracker off. */
    bool isDisabled() const noexcept { return disabled.load(); }

private:
    void run() override;
    void timerCallback (int timerId) override;

    void setText (juce::String& field, const juce::String& text);

    /** The parameters common to every hit, then "t" and the hit's own; recorded unless switched off. */
    void record (const juce::String& hitType, const juce::StringPairArray& own);
    void send (Hit& hit);
    void startSender (juce::Thread::Priority priority);

    std::atomic<bool> disabled { false };
    std::atomic<bool> sendingAllowed;
    const int flushIntervalMs;
    const juce::String trackingId;
    const juce::URL endpoint;

    mutable juce::CriticalSection lock;
    juce::String userId, clientId, userIp, userAgent, appId, appName, appVersion, screenResolution, viewport, userLanguage;
    juce::StringPairArray customDimensions { true }, customMetrics { true };

    HitQueue queue;
    // Hits pushed and taken off the queue, so that a wait for the flush knows whether hits
    // recorded while the sender was ending are still queued (only the sender may look).
    std::atomic<std::uint64_t> pushedHits { 0 }, poppedHits { 0 };

    juce::CriticalSection requestLock;
    juce::WebInputStream* request = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tracker)
};

} // namespace google_analytics
