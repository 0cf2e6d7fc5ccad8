#pragma once

// The program's sound as the JACK server plays it, recorded by a client of the test, and the
// measures the skin's tests take of it.
#include "tests/program/skin/SkinProgram.h"
#include "tests/support/JackCapture.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <vector>

namespace skin_sound
{

using skin_program::ProgramScreen;

/** The Default pack plays at 120 BPM on the test's 48 kHz server: a beat is half a second. */
inline constexpr int sampleRate = 48000, beatFrames = sampleRate / 2;
/** How far from its beat a start may be heard: the first samples of a sound fading in are too
    quiet to tell from silence. */
inline constexpr int onsetTolerance = 96;
inline constexpr float silence = 1.0e-4f, heard = 2.0e-3f;

/** The first frame from `from` on that is louder than the level, or -1. */
inline int firstLouder (const std::vector<float>& samples, int from, float level)
{
    for (auto i = (size_t) juce::jmax (0, from); i < samples.size(); ++i)
        if (std::abs (samples[i]) > level)
            return (int) i;
    return -1;
}

/** The loudness of a stretch of the sound. */
inline double rms (const std::vector<float>& samples, int from, int length)
{
    double sum = 0.0;
    for (auto i = (size_t) from; i < (size_t) (from + length) && i < samples.size(); ++i)
        sum += (double) samples[i] * samples[i];
    return std::sqrt (sum / juce::jmax (1, length));
}

/** How bright a stretch of the sound is: the loudness of its change from sample to sample over its
    own loudness. The change grows with the frequency, so a low-pass lowers the measure and a
    high-pass raises it, whatever the level. 0 for silence. */
inline double brightness (const std::vector<float>& samples, int from, int length)
{
    double change = 0.0, level = 0.0;
    for (auto i = (size_t) juce::jmax (1, from); i < (size_t) (from + length) && i < samples.size(); ++i)
    {
        const auto step = (double) samples[i] - samples[i - 1];
        change += step * step;
        level += (double) samples[i] * samples[i];
    }
    return level > 0.0 ? std::sqrt (change / level) : 0.0;
}

/** The first frame from `from` on where the sound stops repeating what it played a period
    earlier: where something new joins a loop of that period. -1 when it never does. */
inline int firstChangeOfLoop (const std::vector<float>& samples, int from, int period, float level)
{
    for (auto i = (size_t) juce::jmax (period, from); i < samples.size(); ++i)
        if (std::abs (samples[i] - samples[i - (size_t) period]) > level)
            return (int) i;
    return -1;
}

/** Once heard, each pad of the Default pack sounds on, without a gap, for longer than
    joinHeardFor; a loop the program broke for a block it played silent (its columns late on a
    loaded machine) repeats itself again, on either side of the block's echo a period later, for far
    longer than loopRepeatsFor. */
inline constexpr int joinHeardFor = 2 * beatFrames, loopRepeatsFor = beatFrames / 16;

/** How far the loop heard in the `length` frames before `frame` has moved since it played the
    period from `loopStart` on, in whole blocks and within half a period either way: a block the
    program plays silent without moving its clock on (its columns late on a loaded machine) moves
    everything heard after it by that block. 0 when no whole-block move matches. */
inline int loopMoveBefore (const std::vector<float>& samples, int loopStart, int period, int frame, int length, int block, float level)
{
    const auto matches = [&] (int move) {
        for (auto i = juce::jmax (0, frame - length); i < frame && i < (int) samples.size(); ++i)
        {
            const auto inLoop = ((i - move - loopStart) % period + period) % period;
            if (std::abs (samples[(size_t) i] - samples[(size_t) (loopStart + inLoop)]) > level)
                return false;
        }
        return true;
    };

    for (auto move = 0; move <= period / 2; move += block)
    {
        if (matches (move))
            return move;
        if (move > 0 && matches (-move))
            return -move;
    }
    return 0;
}

/** How far a frame lies after the nearest mark of a grid of that period (a beat by default)
    that has a mark at `origin`: negative when it comes before it. */
inline int offsetFromGrid (int frame, int origin, int period = beatFrames)
{
    const auto offset = ((frame - origin) % period + period) % period;
    return offset > period / 2 ? offset - period : offset;
}

/** A writer of a new WAV file at the test's rate, in place of any file there; null when the file
    cannot be written. */
inline std::unique_ptr<juce::AudioFormatWriter> newWavFile (const juce::File& file, int channels, int bitsPerSample)
{
    file.deleteFile();
    auto out = file.createOutputStream();
    std::unique_ptr<juce::AudioFormatWriter> writer (
        out != nullptr ? juce::WavAudioFormat().createWriterFor (out.get(), sampleRate, (unsigned int) channels, bitsPerSample, {}, 0) : nullptr);
    if (writer != nullptr)
        out.release();
    return writer;
}

/** A second of a quiet tone as a WAV file. */
inline bool writeTone (const juce::File& file)
{
    juce::AudioBuffer<float> tone (2, 48000);
    for (int i = 0; i < tone.getNumSamples(); ++i)
        for (int channel = 0; channel < 2; ++channel)
            tone.setSample (channel, i, 0.25f * std::sin ((float) i * 0.05f));

    const auto writer = newWavFile (file, 2, 16);
    return writer != nullptr && writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
}

/** Keeps the sound as a WAV file of 32-bit floats, every sample as heard, for a person to look
    at when CALDERWAVE_SKIN_PICTURES names a folder. */
inline void keepSoundForInspection (const std::vector<float>& samples, const juce::String& name)
{
    const auto folder = skin_program::inspectionFolder();
    const float* channels[] { samples.data() };
    if (const auto writer = folder.has_value() ? newWavFile (folder->getChildFile (name + ".wav"), 1, 32) : nullptr)
        writer->writeFromFloatArrays (channels, 1, (int) samples.size());
}

/** The program's sound on the server, from its first output, recorded by a client of the test. */
class HeardProgram
{
public:
    explicit HeardProgram (ProgramScreen& programScreen, int seconds = 120)
        : screen (programScreen), capacity (seconds * sampleRate), capture (programScreen.getJack().getName(), 1, capacity)
    {
        // The program opens its sound card once its window shows; its port may come a moment later.
        for (int attempt = 0; attempt < 400 && ! connected; ++attempt, juce::Thread::sleep (50))
            connected = capture.isOpen() && capture.connect ("Calderwave:out_1", 0);

        if (connected)
            capture.start();
    }

    bool isListening() const noexcept { return connected; }

    /** The frame the server is playing now, as far as the capture has come. */
    int now() const noexcept { return capture.getNumFramesCaptured(); }

    /** Whether the capture has used all its room: it hears nothing more. A test whose steps take
        long on a loaded machine (menus, windows) while the sound runs on needs more room. */
    bool isFull() const noexcept { return now() >= capacity; }

    /** Waits until the capture holds the frame; false when the server stopped feeding it, or the
        frame lies past the capture's room (a failure that says so). */
    bool waitFor (int frame) const
    {
        if (frame > capacity)
        {
            ADD_FAILURE() << "frame " << frame << " lies past the capture's " << capacity / sampleRate << " s";
            return false;
        }

        for (const auto end = juce::Time::getMillisecondCounter() + 120000u; now() < frame;)
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            juce::Thread::sleep (20);
        }
        return true;
    }

    /** Waits until what the finder looks for in the sound shows (the finder answers its frame, or
        -1): the frame, or -1 when it has not within the time. A loaded machine may take seconds to
        hand a click to the program and the program to play it: the sound is waited for, never a
        number of beats. */
    template <typename Finder>
    int waitForSound (Finder&& find, int timeoutMs = 60000) const
    {
        for (const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;; juce::Thread::sleep (100))
        {
            const auto full = isFull();
            if (const auto found = find (samples()); found >= 0)
                return found;

            if (full)
            {
                ADD_FAILURE() << "the capture's " << capacity / sampleRate << " s were full before the sound came";
                return -1;
            }

            if (juce::Time::getMillisecondCounter() > end)
                return -1;
        }
    }

    /** Clicks the point and returns the frame the server played when the click was sent. */
    int clickAt (juce::Point<int> point)
    {
        const auto at = now();
        screen.click (point.x, point.y);
        return at;
    }

    /** A click as the server's frames saw it: when it was sent, and when the program had taken it
        (handled every event sent before it). The program may have the click long after it was
        sent on a loaded machine. */
    struct Click
    {
        int sent, taken;
    };

    Click clickTakenAt (juce::Point<int> point)
    {
        const auto sent = clickAt (point);
        return { sent, now() };
    }

    std::vector<float> samples() const { return capture.getChannel (0); }

private:
    ProgramScreen& screen;
    int capacity;
    test_support::JackCapture capture;
    bool connected = false;
};

} // namespace skin_sound
