#pragma once

#include <juce_core/juce_core.h>

namespace remote_media_test
{

/** lighttpd serving a folder over HTTPS on 127.0.0.1 (ranges answered with 206), for one test. */
class RangeServer
{
public:
    RangeServer();
    ~RangeServer();

    bool isRunning() const { return running; }
    void serve (const juce::String& name, const juce::MemoryBlock& content) const;
    juce::URL url (const juce::String& path) const;

private:
    juce::File root;
    juce::ChildProcess process;
    int port = 0;
    bool running = false;
};

} // namespace remote_media_test
