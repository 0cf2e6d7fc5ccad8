#pragma once

#include "tests/engine/pads/MemoryClip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace pad_tests
{

using marlowfen_engine::PadAudioProcessor;

/** A pad processor rendered block by block against a beat clock at 120 BPM, the way the session runs
    it: the clock advances over the block, then the processor renders it. The fixture is the pad's
    quantised-action target and starts or stops the processor at the grid point. */
struct OfflinePad : ::testing::Test, ombra::QuantizedActionTarget
{
    OfflinePad()
    {
        clock.setSampleRate (rate);
        clock.setBpm (120.0);
        pad.setBeatClock (&clock);
        pad.attachQuantizedActionTarget (this);
        pad.prepareToPlay (rate, block);
    }

    bool executeQuantizedAction (int) override
    {
        requestedStart ? pad.start (true) : pad.stop (true);
        return true;
    }

    void load (juce::int64 length = 2 * beatSamples, double bpm = 120.0, int beats = 2)
    {
        clipLength = length;
        pad.setSource (makeRampClip (length), bpm, beats);
    }

    void renderBlocks (int count)
    {
        for (int b = 0; b < count; ++b)
        {
            clock.advance (block);
            pad.processBlock (buffer, midi);
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
            right.insert (right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + block);
        }
    }

    /** Starts the clock, renders until the given sample and asks for a start at the next grid point. */
    void scheduleStartAfter (int blocks, int quantizeIndex)
    {
        clock.start (0.0);
        renderBlocks (blocks);
        requestedStart = true;
        pad.scheduleQuantizedAction (quantizeIndex, 0.0);
    }

    /** Starts at once at the beginning of the next block; returns that block's first sample. */
    juce::int64 startNow()
    {
        clock.start (0.0);
        pad.start (true);
        return (juce::int64) left.size();
    }

    /** The clip's own level at an output sample of a pad that started at `start` and plays forwards at speed 1. */
    float clipValue (juce::int64 sample, juce::int64 start) const { return RampClipReader::valueAt (sample - start, clipLength); }

    marlowfen_engine::BeatClock clock;
    PadAudioProcessor pad { "Column1Pad1", true };
    juce::AudioBuffer<float> buffer { 2, block };
    juce::MidiBuffer midi;
    std::vector<float> left, right;
    juce::int64 clipLength = 0;
    std::atomic<bool> requestedStart { true };
};

} // namespace pad_tests
