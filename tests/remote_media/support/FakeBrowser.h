#pragma once

#include "tests/support/ScopedEnvironment.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace remote_media_test
{

/** Puts a stand-in "xdg-open" first on the PATH for one test: it follows the address it is given
    and every redirect, trusting the tests' certificate authority, and logs the addresses. */
class FakeBrowser
{
public:
    FakeBrowser();
    ~FakeBrowser();

    /** The addresses visited so far, then "done" after each run. */
    juce::StringArray visited() const;

    /** Waits (running the message loop) until the browser ran this many times. */
    bool waitForRuns (int runs, int timeoutMs = 30000) const;
    int countRuns() const;

private:
    juce::File folder;
    std::unique_ptr<test_support::ScopedEnvironment> path, log, authority;
};

} // namespace remote_media_test
