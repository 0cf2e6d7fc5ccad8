#pragma once

#include <juce_events/juce_events.h>

#include <thread>

namespace program
{

/** While it lives, SIGTERM, SIGINT and SIGHUP ask the running application to quit as its window's
    close button would, so that a desktop session's end or a plain `kill` saves the settings and
    shuts down in order instead of ending the process on the spot. The handler only writes to a
    pipe; a thread of its own posts the request to the message thread. */
class QuitOnSignal
{
public:
    QuitOnSignal();
    ~QuitOnSignal();

private:
    void watch();

    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (QuitOnSignal)
};

} // namespace program
