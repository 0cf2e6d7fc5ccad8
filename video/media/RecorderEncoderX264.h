#pragma once

#include "video/media/RecorderEncoder.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace video
{

/** The recorder's encoder: H.264 (Main profile) through libx264 into an MPEG-4 file, each frame
    at its capture time (a 1 ms time base), at a bit rate chosen by the frame height. The
    BGRA to YUV conversion runs on two threads. Threaded: frames are written on the recorder's thread. */
class RecorderEncoderX264 final : public RecorderEncoder
{
public:
    RecorderEncoderX264();
    ~RecorderEncoderX264() override;

    bool isThreaded() const override { return true; }
    bool open (const std::string& path, int width, int height) override;
    bool finish (std::int64_t endMs) override;
    double lastTimestampMs() const override { return lastTimestamp.load(); }
    bool writeFrame (const RecorderFrame& frame, std::int64_t timestampMs, std::uint32_t frameIndex) override;

    /** Bits a second for a frame height. */
    static int bitRateForHeight (int height) noexcept;
    /** Nominal frames a second of the stream (frames keep their capture times). */
    static constexpr int frameRate = 30;
    /** How long a frame shows unless a later one follows: a frame at the nominal rate. */
    static constexpr int frameMs = 1000 / frameRate;

private:
    struct Writer;
    bool encodePicture (std::int64_t pts);

    std::unique_ptr<Writer> writer;
    std::atomic<double> lastTimestamp { 0.0 };
};

} // namespace video
