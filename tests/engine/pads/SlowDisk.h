#pragma once

#include "engine/media/MediaLoader.h"
#include "tests/engine/pads/MemoryClip.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace pad_tests
{

/** Holds the reads of a file while the test says the disk is slow. */
struct Gate
{
    void pass()
    {
        std::unique_lock<std::mutex> lock (mutex);
        changed.wait (lock, [this] { return open; });
    }

    void set (bool shouldBeOpen)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        open = shouldBeOpen;
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
};

/** A WAV file's bytes whose sound is read only through the gate: its header is read at once. It
    keeps a copy of the bytes, as a file outlives whoever wrote it. */
class SlowStream : public juce::MemoryInputStream
{
public:
    static constexpr juce::int64 headerBytes = 1024;

    SlowStream (const juce::MemoryBlock& bytes, std::shared_ptr<Gate> g) : juce::MemoryInputStream (bytes, true), gate (std::move (g)) {}

    int read (void* destination, int count) override
    {
        if (getPosition() + count > headerBytes)
            gate->pass();

        return juce::MemoryInputStream::read (destination, count);
    }

private:
    std::shared_ptr<Gate> gate;
};

/** A float WAV file of the ramp clip, its right channel the left one negated. */
inline juce::MemoryBlock rampWav (juce::int64 length)
{
    juce::MemoryBlock bytes;
    juce::AudioBuffer<float> ramp (2, (int) length);

    for (int i = 0; i < (int) length; ++i)
    {
        ramp.setSample (0, i, RampClipReader::valueAt (i, length));
        ramp.setSample (1, i, -RampClipReader::valueAt (i, length));
    }

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::MemoryOutputStream (bytes, false), rate, 2, 32, {}, 0));
    writer->writeFromAudioSampleBuffer (ramp, 0, (int) length);
    writer.reset();
    return bytes;
}

/** The clip of the WAV file's bytes read through the gate, streamed as the loader streams a file
    beyond its memory budget. */
inline ombra::MediaSource* streamedClipOf (const juce::MemoryBlock& bytes, std::shared_ptr<Gate> gate)
{
    using marlowfen_engine::MediaLoader;
    juce::WavAudioFormat wav;
    juce::AudioFormatReader* slow = wav.createReaderFor (new SlowStream (bytes, std::move (gate)), true);
    int code = -1;
    // No memory left for a copy: the loader streams the file.
    MediaLoader::setMemoryPercentage (0);
    auto* clip = MediaLoader::getInstance()->createMediaSource ({}, slow, code, false, false, -1, 0, -1);
    MediaLoader::setMemoryPercentage (60);
    return clip;
}

} // namespace pad_tests
