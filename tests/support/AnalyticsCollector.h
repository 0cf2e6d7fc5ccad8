#pragma once

#include <juce_core/juce_core.h>

namespace test_support
{

/** A collection server for analytics hits on 127.0.0.1 (a Python child process): it logs each
    request's path, user agent and body, one per line, and answers with the status last set (200
    until then). Message thread (the test's main thread). */
class AnalyticsCollector
{
public:
    /** Starts the server and waits until it listens; check isRunning() afterwards. */
    AnalyticsCollector();
    ~AnalyticsCollector();

    bool isRunning() const noexcept { return endpoint.isNotEmpty(); }
    /** The http address hits go to. */
    const juce::String& getEndpoint() const noexcept { return endpoint; }
    /** The requests received so far, one line each. */
    juce::StringArray received() const;
    void setStatus (int status);

    /** The parameters of a received line's body. */
    static juce::StringPairArray parametersOf (const juce::String& line);

private:
    juce::File folder;
    juce::ChildProcess server;
    juce::String endpoint;
};

} // namespace test_support
