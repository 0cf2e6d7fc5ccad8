#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace google_analytics
{

/** The process-wide usage tracker: hits of the measurement protocol (version 1), recorded on any
    thread and sent later in the background. When the program has no tracking identifier, or the
    user has not allowed anonymous data, nothing leaves the machine. */
class TrackerBase
{
public:
    /** What the tracker is made with. */
    struct Config
    {
        juce::String trackingId;
        /** A random identifier of this installation (see getOrCreateClientId), never a hardware one. */
        juce::String clientId;
        /** Hits go only here: an https address (http only to this machine, for tests). */
        juce::String endpoint;
        /** Period of the automatic flush in ms; 0 for none. */
        int flushIntervalMs = 3600000;
        /** The user's anonymous-data setting: while false no hit is recorded or sent. */
        bool sendingAllowed = false;
        /** The D-Bus address of the power monitor's bus; empty for the system bus. */
        juce::String powerBusAddress;
    };

    virtual ~TrackerBase() = default;

    virtual void flushNow() = 0;
    virtual void flushIn (int delayMs) = 0;
    /** True when the sender thread ended within the time. */
    virtual bool waitForFlush (int timeoutMs) = 0;

    /** The user switched anonymous data off: queued hits are dropped and nothing more is recorded. */
    virtual void optOut() = 0;
    /** The user switched anonymous data on: the opt-in is recorded and sent. */
    virtual void optIn() = 0;

    virtual void setClientId (const juce::String&) = 0;
    virtual void setUserId (const juce::String&) = 0;
    virtual void setUserIp (const juce::String&) = 0;
    virtual void setUserAgent (const juce::String&) = 0;
    virtual void setAppName (const juce::String&) = 0;
    virtual void setAppVersion (const juce::String&) = 0;
    virtual void setAppId (const juce::String&) = 0;
    virtual void setScreenResolution (const juce::String&) = 0;
    virtual void setViewport (const juce::String&) = 0;
    virtual void setUserLanguage (const juce::String&) = 0;
    virtual void setCustomDimension (int index, const juce::String& value) = 0;
    virtual void setCustomMetric (int index, const juce::String& value) = 0;

    virtual juce::String getClientId() const = 0;
    virtual juce::String getUserAgent() const = 0;

    // Recording: any thread.
    virtual void trackPageview (const juce::String& host, const juce::String& path, const juce::String& title) = 0;
    virtual void trackEvent (const juce::String& category, const juce::String& action, const juce::String& label,
                             int value, bool interactive) = 0;
    virtual void trackNonInteractiveEvent (const juce::String& category, const juce::String& action,
                                           const juce::String& label, int value) = 0;
    virtual void trackException (const juce::String& description, bool fatal) = 0;
    virtual void trackTiming (const juce::String& category, const juce::String& variable, const juce::String& label,
                              std::int64_t timeMs) = 0;
    virtual void trackScreenview (const juce::String& screenName, const juce::String& appName,
                                  const juce::String& appVersion) = 0;
    virtual void startSession() = 0;
    virtual void endSession() = 0;

    /** Message thread. Makes the process-wide tracker (a real one when the configuration has a
        tracking identifier and an acceptable endpoint, a dummy otherwise) and its power monitor. */
    static void createInstance (const Config& config);

    /** The process-wide tracker; a dummy before createInstance and after destroyInstance. */
    static TrackerBase& getInstance();

    /** Message thread. Deletes the power monitor, then the tracker. */
    static void destroyInstance();

    /** Whether hits may go to the address: https, or http to this machine's loopback address. */
    static bool isAcceptableEndpoint (const juce::String& endpoint);
};

} // namespace google_analytics
