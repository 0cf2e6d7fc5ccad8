#pragma once

#include "engine/pads/PadAudioProcessor.h"
#include "engine/tempo/BeatClock.h"
#include "ombra/media/ExtendedAudioFormatReader.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <chrono>
#include <initializer_list>
#include <thread>
#include <vector>

namespace pad_tests
{

constexpr double rate = 48000.0;
constexpr int block = 128;
/** One beat at 120 BPM. */
constexpr int beatSamples = 24000;

/** A two-channel float clip generated in memory, each frame's value given by the clip kind. */
class GeneratedClipReader : public juce::AudioFormatReader
{
public:
    GeneratedClipReader (const juce::String& kind, juce::int64 length) : juce::AudioFormatReader (nullptr, kind)
    {
        sampleRate = rate;
        numChannels = 2;
        lengthInSamples = length;
        bitsPerSample = 32;
        usesFloatingPointData = true;
    }

    /** The value of both channels at a frame of the clip. */
    virtual float sampleAt (juce::int64 p) const = 0;

    bool readSamples (int* const* channels, int numChannels, int offset, juce::int64 start, int count) override
    {
        for (int c = 0; c < numChannels; ++c)
            if (channels[c] != nullptr)
                for (int i = 0; i < count; ++i)
                    reinterpret_cast<float*> (channels[c])[offset + i] = sampleAt (start + i);
        return true;
    }
};

/** A clip generated in memory: a ramp rising from 0.1 to 0.9 over the clip on both channels, so the
    direction, speed, position and level of play can be read off the output. */
class RampClipReader : public GeneratedClipReader
{
public:
    explicit RampClipReader (juce::int64 length) : GeneratedClipReader ("ramp clip", length) {}

    static float valueAt (juce::int64 p, juce::int64 length)
    {
        return p < 0 || p >= length ? 0.0f : 0.1f + 0.8f * (float) p / (float) length;
    }

    float sampleAt (juce::int64 p) const override { return valueAt (p, lengthInSamples); }
};

/** A clip generated in memory: a sine of the given frequency and amplitude on both channels. */
class ToneClipReader : public GeneratedClipReader
{
public:
    ToneClipReader (juce::int64 length, double toneHz, float toneAmplitude)
        : GeneratedClipReader ("tone clip", length), frequency (toneHz), amplitude (toneAmplitude)
    {
    }

    float sampleAt (juce::int64 p) const override
    {
        return amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * (double) p / rate);
    }

private:
    double frequency;
    float amplitude;
};

inline ombra::MediaSource* makeToneClip (juce::int64 length, double frequency, float amplitude)
{
    return new ombra::MediaSource (new ombra::ExtendedAudioFormatReader (new ToneClipReader (length, frequency, amplitude), true, 1, false));
}

/** A media source over a ramp clip of the given length. */
inline ombra::MediaSource* makeRampClip (juce::int64 length)
{
    return new ombra::MediaSource (new ombra::ExtendedAudioFormatReader (new RampClipReader (length), true, 1, false));
}

/** The first sample whose magnitude exceeds the threshold on the left channel, or -1. */
inline juce::int64 firstSoundAt (const std::vector<float>& samples, float threshold = 0.0f)
{
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::abs (samples[i]) > threshold)
            return (juce::int64) i;
    return -1;
}

/** Waits up to two minutes for the pad's stretcher to hold the kits it wants, their spare ready: a
    playing clip that follows the tempo wants them, made off the audio thread within milliseconds
    while a device plays a block or two. A test rendering faster than that gives them that time.
    True once they are. */
inline bool stretcherSettles (const marlowfen_engine::PadAudioProcessor& pad)
{
    const auto* stretcher = pad.getStretcher();
    const auto ready = [stretcher] { return stretcher->hasKits() && (! stretcher->holdsKits() || stretcher->isSpareReady()); };
    for (const auto deadline = juce::Time::getMillisecondCounter() + 120000; ! ready() && juce::Time::getMillisecondCounter() < deadline;)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    return ready();
}

/** An audio thread: advances the clock and renders the processors block by block, as the device
    callback does, until destroyed. */
class RenderingThread
{
public:
    RenderingThread (marlowfen_engine::BeatClock& clock, std::initializer_list<marlowfen_engine::PadAudioProcessor*> pads)
        : processors (pads), thread ([this, &clock] {
              juce::AudioBuffer<float> out (2, block);
              juce::MidiBuffer midi;
              while (! done.load())
              {
                  clock.advance (block);
                  for (auto* p : processors)
                      p->processBlock (out, midi);
              }
          })
    {
    }

    ~RenderingThread()
    {
        done.store (true);
        thread.join();
    }

private:
    std::vector<marlowfen_engine::PadAudioProcessor*> processors;
    std::atomic<bool> done { false };
    std::thread thread;
};

} // namespace pad_tests
