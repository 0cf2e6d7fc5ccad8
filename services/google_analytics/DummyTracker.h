#pragma once

#include "services/google_analytics/TrackerBase.h"

namespace google_analytics
{

/** Stands in when nothing is to be tracked: every operation does nothing. */
class DummyTracker : public TrackerBase
{
public:
    void flushNow() override {}
    void flushIn (int) override {}
    bool waitForFlush (int) override { return true; }
    void optOut() override {}
    void optIn() override {}
    void setClientId (const juce::String&) override {}
    void setUserId (const juce::String&) override {}
    void setUserIp (const juce::String&) override {}
    void setUserAgent (const juce::String&) override {}
    void setAppName (const juce::String&) override {}
    void setAppVersion (const juce::String&) override {}
    void setAppId (const juce::String&) override {}
    void setScreenResolution (const juce::String&) override {}
    void setViewport (const juce::String&) override {}
    void setUserLanguage (const juce::String&) override {}
    void setCustomDimension (int, const juce::String&) override {}
    void setCustomMetric (int, const juce::String&) override {}
    juce::String getClientId() const override { return {}; }
    juce::String getUserAgent() const override { return {}; }
    void trackPageview (const juce::String&, const juce::String&, const juce::String&) override {}
    void trackEvent (const juce::String&, const juce::String&, const juce::String&, int, bool) override {}
    void trackNonInteractiveEvent (const juce::String&, const juce::String&, const juce::String&, int) override {}
    void trackException (const juce::String&, bool) override {}
    void trackTiming (const juce::String&, const juce::String&, const juce::String&, std::int64_t) override {}
    void trackScreenview (const juce::String&, const juce::String&, const juce::String&) override {}
    void startSession() override {}
    void endSession() override {}
};

} // namespace google_analytics
