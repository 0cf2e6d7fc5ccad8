#pragma once

#include <memory>
#include <optional>

namespace video
{

/** Measures how long the GPU takes over a stretch of GL work (a timer query), without waiting
    for it: the time of a measured stretch is taken once the GPU has done it, a frame or more
    later, and no new stretch is measured while one is still pending. Where the GL has no timer
    queries nothing is ever measured.

    Render thread only, with the renderer's GL context current (the destructor too). */
class GpuTimer
{
public:
    GpuTimer();
    ~GpuTimer();

    /** Starts measuring, unless the last stretch is still pending or another timer runs. */
    void begin();
    /** Ends the stretch begun. */
    void end();
    /** The milliseconds of the last stretch once the GPU has finished it; nothing before, and
        nothing twice for one stretch. */
    std::optional<double> takeMilliseconds();

private:
    unsigned int query = 0;
    bool running = false, pending = false;

    GpuTimer (const GpuTimer&) = delete;
    GpuTimer& operator= (const GpuTimer&) = delete;
};

} // namespace video
