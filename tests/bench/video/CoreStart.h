#pragma once

#include "video/core/Core.h"
#include "video/core/RenderTree.h"

namespace video_bench
{

/** What a benchmark reports when the renderer did not start. */
inline constexpr const char* rendererDidNotStart = "the renderer did not start (needs an X display and OpenGL)";

/** Waits for the render loop's first frame; false when it has not come within the time-out. A
    renderer that cannot start never becomes ready, and `make bench` must end all the same. */
inline bool waitUntilReady (const video::Core& core, int timeoutMs = 30000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! core.isReady())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        juce::Thread::sleep (10);
    }

    return true;
}

/** A tree that draws only what its benchmark asks for by message: it has no slots, no settings and
    nothing to update between frames. */
class MessageDrawnTree : public video::RenderTree
{
public:
    bool update() override { return false; }
    bool isDirty() const override { return false; }
    void setDirty (bool) override {}
    bool loadSlot (int, const juce::String&, bool, bool) override { return false; }
    void settingChanged (const juce::String&, const juce::String&) override {}
};

} // namespace video_bench
