#pragma once

#include "video/media/RecorderFrame.h"

#include <cstdint>
#include <string>

namespace video
{

/** The video recorder's frame encoder: writes captured frames, each stamped with its capture
    time, as the video stream of a file. */
class RecorderEncoder
{
public:
    virtual ~RecorderEncoder() = default;

    /** True: the recorder queues frames and writes them on its own thread. */
    virtual bool isThreaded() const = 0;
    /** Starts a new file of that frame size; false (and no file in use) when it cannot. */
    virtual bool open (const std::string& path, int width, int height) = 0;
    /** Completes the file, its last frame shown until endMs when that is later than the frame's
        own end (0: a frame's length); false without an open file or when the file could not be
        completed. */
    virtual bool finish (std::int64_t endMs) = 0;
    /** The timestamp of the last frame written. */
    virtual double lastTimestampMs() const = 0;
    /** False without an open file, or when the frame could not be written. */
    virtual bool writeFrame (const RecorderFrame& frame, std::int64_t timestampMs, std::uint32_t frameIndex) = 0;
};

} // namespace video
