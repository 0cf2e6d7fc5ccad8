#include "services/google_analytics/Tracker.h"
#include "base/vice/ThreadRandom.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <limits>

namespace google_analytics
{

namespace tracker
{

enum Timers { flushTimer = 0, delayedFlushTimer = 1 };
constexpr int senderBusyRetryMs = 200;

/** The user's language and country, lower case ("en-us"). */
juce::String userLanguage()
{
    auto language = juce::SystemStats::getUserLanguage();
    auto country = juce::SystemStats::getUserRegion();
    return ((language.isEmpty() ? "en" : language) + "-" + (country.isEmpty() ? "US" : country)).toLowerCase();
}

/** The main display's size ("1920x1080"); empty without a display. */
juce::String screenResolution()
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return {};

    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();

    if (display == nullptr)
        return {};

    return juce::String (display->totalArea.getWidth()) + "x" + juce::String (display->totalArea.getHeight());
}

/** A header value cannot end its line early. */
juce::String headerValue (const juce::String& text)
{
    return text.removeCharacters ("\r\n");
}

void addIfNotEmpty (juce::StringPairArray& parameters, const char* name, const juce::String& value)
{
    if (value.isNotEmpty())
        parameters.set (name, value);
}

} // namespace tracker

Tracker::Tracker (const Config& config)
    : juce::Thread ("GATracker"),
      sendingAllowed (config.sendingAllowed),
      flushIntervalMs (config.flushIntervalMs),
      trackingId (config.trackingId),
      endpoint (config.endpoint),
      clientId (config.clientId),
      userLanguage (tracker::userLanguage())
{
    screenResolution = tracker::screenResolution();
    userAgent = "Mozilla/5.0 (X11; Linux x86_64; " + userLanguage + ") GAnalytics/1.0";

    if (flushIntervalMs > 0)
        startTimer (tracker::flushTimer, flushIntervalMs);
}

Tracker::~Tracker()
{
    signalThreadShouldExit();

    {
        const juce::ScopedLock sl (requestLock);

        if (request != nullptr)
            request->cancel();
    }

    // Never killed: a cancelled request returns promptly. The timers stop after the sender, which
    // may start one as it ends.
    waitForThreadToExit (-1);
    stopTimer (tracker::flushTimer);
    stopTimer (tracker::delayedFlushTimer);
}

void Tracker::setText (juce::String& field, const juce::String& text)
{
    const juce::ScopedLock sl (lock);
    field = text;
}

void Tracker::setCustomDimension (int index, const juce::String& value)
{
    const juce::ScopedLock sl (lock);
    customDimensions.set ("cd" + juce::String (index), value);
}

void Tracker::setCustomMetric (int index, const juce::String& value)
{
    const juce::ScopedLock sl (lock);
    customMetrics.set ("cm" + juce::String (index), value);
}

juce::String Tracker::getClientId() const
{
    const juce::ScopedLock sl (lock);
    return clientId;
}

juce::String Tracker::getUserAgent() const
{
    const juce::ScopedLock sl (lock);
    return userAgent;
}

void Tracker::record (const juce::String& hitType, const juce::StringPairArray& own)
{
    if (! sendingAllowed.load() || disabled.load())
        return;

    Hit hit;
    auto& parameters = hit.parameters;

    {
        const juce::ScopedLock sl (lock);
        parameters.set ("v", "1");
        parameters.set ("tid", trackingId);
        parameters.set ("cid", clientId);
        parameters.set ("t", hitType);
        tracker::addIfNotEmpty (parameters, "aid", appId);
        tracker::addIfNotEmpty (parameters, "an", appName);
        tracker::addIfNotEmpty (parameters, "av", appVersion);
        tracker::addIfNotEmpty (parameters, "uid", userId);
        tracker::addIfNotEmpty (parameters, "uip", userIp);
        tracker::addIfNotEmpty (parameters, "sr", screenResolution);
        tracker::addIfNotEmpty (parameters, "vp", viewport);
        tracker::addIfNotEmpty (parameters, "ul", userLanguage);
        tracker::addIfNotEmpty (parameters, "ua", userAgent);
        parameters.addArray (customDimensions);
        parameters.addArray (customMetrics);
    }

    parameters.addArray (own);
    parameters.set ("z", juce::String (vice::threadRandom().nextInt (std::numeric_limits<int>::max())));
    hit.recordedMs = juce::Time::currentTimeMillis();
    queue.push (std::move (hit));
    pushedHits.fetch_add (1);
}

void Tracker::trackPageview (const juce::String& host, const juce::String& path, const juce::String& title)
{
    juce::StringPairArray own;
    own.set ("dh", host);
    own.set ("dp", path);
    own.set ("dt", title);
    record ("pageview", own);
}

void Tracker::trackEvent (const juce::String& category, const juce::String& action, const juce::String& label,
                          int value, bool interactive)
{
    juce::StringPairArray own;
    tracker::addIfNotEmpty (own, "ec", category);
    tracker::addIfNotEmpty (own, "ea", action);
    tracker::addIfNotEmpty (own, "el", label);

    if (value != 0)
        own.set ("ev", juce::String (value));

    if (! interactive)
        own.set ("ni", "1");

    record ("event", own);
}

void Tracker::trackNonInteractiveEvent (const juce::String& category, const juce::String& action,
                                        const juce::String& label, int value)
{
    trackEvent (category, action, label, value, false);
}

void Tracker::trackException (const juce::String& description, bool fatal)
{
    juce::StringPairArray own;
    tracker::addIfNotEmpty (own, "exd", description);

    if (! fatal)
        own.set ("exf", "0");

    record ("exception", own);
}

void Tracker::trackTiming (const juce::String& category, const juce::String& variable, const juce::String& label,
                           std::int64_t timeMs)
{
    juce::StringPairArray own;
    tracker::addIfNotEmpty (own, "utc", category);
    tracker::addIfNotEmpty (own, "utv", variable);
    tracker::addIfNotEmpty (own, "utl", label);
    own.set ("utt", juce::String (timeMs));
    record ("timing", own);
}

void Tracker::trackScreenview (const juce::String& screenName, const juce::String& screenAppName,
                               const juce::String& screenAppVersion)
{
    juce::StringPairArray own;

    if (screenAppName.isNotEmpty())
        own.set ("an", screenAppName);
    else
        tracker::addIfNotEmpty (own, "av", screenAppVersion);

    tracker::addIfNotEmpty (own, "cd", screenName);
    record ("screenview", own);
}

void Tracker::startSession()
{
    disabled.store (false);
    juce::StringPairArray own;
    own.set ("sc", "start");
    record ("event", own);
}

void Tracker::endSession()
{
    juce::StringPairArray own;
    own.set ("sc", "end");
    record ("event", own);
}

void Tracker::startSender (juce::Thread::Priority priority)
{
    stopTimer (tracker::flushTimer);
    stopTimer (tracker::delayedFlushTimer);
    startThread (priority);
}

void Tracker::flushNow()
{
    if (! isThreadRunning())
        startSender (juce::Thread::Priority::background);
}

void Tracker::flushIn (int delayMs)
{
    startTimer (tracker::delayedFlushTimer, delayMs);
}

bool Tracker::waitForFlush (int timeoutMs)
{
    // A hit recorded while the sender was ending, past its last look at the queue, found it still
    // running (flushNow started nothing) and would stay queued: the session's end was lost at
    // shut-down. The sender is started again for such hits while the time lasts.
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    for (;;)
    {
        const auto left = (int) (deadline - juce::Time::getMillisecondCounterHiRes());

        if (left <= 0 || ! waitForThreadToExit (left))
            return false;

        if (poppedHits.load() == pushedHits.load())
            return true;

        startSender (juce::Thread::Priority::background);
    }
}

void Tracker::optOut()
{
    // From now on nothing is recorded, and what is queued is dropped (by the sender if it runs).
    sendingAllowed.store (false);

    if (! isThreadRunning())
    {
        stopTimer (tracker::flushTimer);
        stopTimer (tracker::delayedFlushTimer);
        queue.clear();
        poppedHits.store (pushedHits.load());
    }
}

void Tracker::optIn()
{
    // The user's choice holds even while a flush runs; that sender may have passed its last hit
    // already, so the opt-in leaves with the next one, started shortly.
    sendingAllowed.store (true);
    trackNonInteractiveEvent ("Preferences", "Opt-out", "0", 0);

    if (isThreadRunning())
        flushIn (tracker::senderBusyRetryMs);
    else
        startSender (juce::Thread::Priority::normal);
}

void Tracker::timerCallback (int timerId)
{
    if (timerId == tracker::flushTimer)
        flushNow();
    else if (! isThreadRunning())
        startSender (juce::Thread::Priority::normal);
}

void Tracker::run()
{
    Hit hit;

    while (! threadShouldExit() && queue.pop (hit))
    {
        poppedHits.fetch_add (1);

        if (sendingAllowed.load() && ! disabled.load())
            send (hit);
    }

    if (flushIntervalMs > 0 && ! threadShouldExit())
        startTimer (tracker::flushTimer, flushIntervalMs);
}

void Tracker::send (Hit& hit)
{
    hit.parameters.set ("qt", juce::String (juce::Time::currentTimeMillis() - hit.recordedMs));

    auto url = endpoint;

    for (int i = 0; i < hit.parameters.size(); ++i)
        url = url.withParameter (hit.parameters.getAllKeys()[i], hit.parameters.getAllValues()[i]);

    // No redirects: hits go to the configured endpoint and nowhere else.
    juce::WebInputStream stream (url, true);
    stream.withExtraHeaders ("User-Agent: " + tracker::headerValue (getUserAgent()))
          .withNumRedirectsToFollow (0)
          .withConnectionTimeout (30000);

    {
        const juce::ScopedLock sl (requestLock);

        if (threadShouldExit())
            return;

        request = &stream;
    }

    const bool connected = stream.connect (nullptr);

    if (connected)
        stream.readEntireStreamAsString();

    {
        const juce::ScopedLock sl (requestLock);
        request = nullptr;
    }

    const int status = connected ? stream.getStatusCode() : 0;

    if (! connected || ! (status == 0 || juce::String (status).startsWith ("2")))
        disabled.store (true);
}

} // namespace google_analytics
