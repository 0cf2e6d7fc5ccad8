#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <vector>

struct WebPAnimDecoder;

namespace media
{

/** An animated WebP file from outside, over libwebp's demuxer and animation decoder (FFmpeg's
    WebP decoder takes stills only). Opening reads the file and its frame table, within bounds
    that keep a hostile header from asking for gigabytes or a seek from decoding for ever;
    pictures are decoded one after the other, as the format composes each on the ones before.
    The probe reads the frame times, the video decoder server the pictures. One thread at a
    time. */
class WebpAnimation
{
public:
    /** Larger files are refused before they are read. */
    static constexpr juce::int64 maxFileBytes = 64 * 1024 * 1024;
    /** The canvas, decoded twice over (the picture and the one it is composed on): 4K UHD fits. */
    static constexpr juce::int64 maxCanvasPixels = 3840 * 2160;
    /** Every seek decodes from the first frame: a longer animation would take minutes to reach its end. */
    static constexpr int maxFrames = 10000;
    /** The pad's silent sound counts the clip in milliseconds of an int: a day is far beyond any animation. */
    static constexpr double maxDurationMs = 24.0 * 3600.0 * 1000.0;
    /** A frame this short (0 among them) lasts defaultFrameMs, as web browsers show it: such files
        mean "as fast as you go", which is no time of its own. */
    static constexpr int shortestFrameMs = 10;
    static constexpr int defaultFrameMs = 100;

    ~WebpAnimation();

    /** Whether the bytes begin as an animated WebP: the extended header with its animation flag. */
    static bool looksAnimated (const void* data, size_t size) noexcept;
    /** The same for the file's first bytes. Any thread. */
    static bool isAnimation (const juce::File& file);

    /** The animation in the file; null with the reason in problem when it cannot be played. */
    static std::unique_ptr<WebpAnimation> open (const juce::File& file, juce::String& problem);
    /** The same for the file's bytes, taken over. */
    static std::unique_ptr<WebpAnimation> open (juce::MemoryBlock bytes, juce::String& problem);

    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }
    int getNumFrames() const noexcept { return (int) starts.size(); }
    /** How often the animation wants to be played; 0 for without end. */
    int getLoopCount() const noexcept { return loopCount; }
    /** The animation's length in ms: the sum of its frames' times. */
    double getDurationMs() const noexcept { return durationMs; }
    /** When the frame starts, in ms from the animation's start. */
    double getStartMs (int frame) const noexcept;
    /** When the frame ends: the next one's start, or the duration for the last. */
    double getEndMs (int frame) const noexcept;
    /** The frame shown at the time (ms): the first before 0, the last from the end on. */
    int frameAt (double ms) const noexcept;
    /** The shortest frame's time (ms). */
    double getShortestFrameMs() const noexcept { return shortestMs; }

    /** Decodes up to the frame (from the first again when it lies behind the one decoded), the
        canvas then holding it as BGRA with straight alpha, rows of width × 4 bytes; null when a
        picture on the way cannot be decoded. The same bytes fail the same way: once a frame has
        failed, it and those after it are not tried again. */
    const std::uint8_t* decodeUpTo (int frame);
    /** The frame the canvas holds; -1 before the first decode or after a failed one. */
    int getDecodedFrame() const noexcept { return decodedFrame; }
    /** The canvas as decodeUpTo last gave it; null when it gave none. */
    const std::uint8_t* getCanvas() const noexcept { return decodedFrame >= 0 ? canvas : nullptr; }

private:
    WebpAnimation() = default;
    bool readFrameTable (juce::String& problem);

    juce::MemoryBlock bytes;
    int width = 0, height = 0, loopCount = 0;
    std::vector<double> starts;
    double durationMs = 0.0, shortestMs = 0.0;
    // Made at the first decode: the probe never needs its two canvases.
    WebPAnimDecoder* decoder = nullptr;
    const std::uint8_t* canvas = nullptr;
    int decodedFrame = -1;
    int firstDamagedFrame = -1;

    JUCE_DECLARE_NON_COPYABLE (WebpAnimation)
};

} // namespace media
