#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace marlowfen_engine
{

/** The four built-in click sounds, each a normal and an accented click of two channels at
    44100 Hz. Made in code, so the program carries no sound files. */
struct MetronomeClicks
{
    static constexpr int numSounds = 4;
    static constexpr double sampleRate = 44100.0;
    /** The loudest sample of any click: 6 dB under full scale, the output limiter's ceiling, so
        the clicks keep their own level over the pads instead of pushing the limiter down. */
    static constexpr float peakLevel = 0.5f;

    /** "Beep", "Ping Hi", "Rim Shot", "Zen Wood": the names the preferences offer. */
    static juce::StringArray getSoundNames();
    /** Frames of a click; sound outside 0..3 counts as 0. */
    static int getLength (int sound, bool accent);
    /** The click at 44100 Hz; its first sample is its loudest. */
    static juce::AudioBuffer<float> make (int sound, bool accent);
};

} // namespace marlowfen_engine
