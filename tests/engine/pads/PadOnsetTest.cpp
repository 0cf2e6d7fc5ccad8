#include "tests/engine/pads/MemoryClip.h"

#include "engine/media/MediaLoader.h"
#include "ombra/sources/LoopingAudioSource.h"
#include "ombra/sources/SmoothingAudioFormatReaderSource.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <tuple>

namespace pad_tests
{
namespace pad_onsets
{

using marlowfen_engine::PadAudioProcessor;

/** How the start under test is made, and what the pad did before it. */
struct OnsetCase
{
    const char* name;
    enum Before { fresh, playedAndStopped, playing } before;
    enum Start { atOnce, onAGridPoint, retriggered } start;
    /** The block the start is asked for in, counted from the clock's start. */
    int atBlock;
    int quantizeIndex;
    /** For a start on a grid point: the sample it falls on. */
    juce::int64 gridSample;
    /** The start is made on a second pad of the same file while the first plays it from the clock's start. */
    bool onASecondPad;
};

void PrintTo (const OnsetCase& c, std::ostream* os)
{
    *os << c.name;
}

// Grid points at 120 BPM: an eighth of a beat is 3000 samples, a beat 24000 (mid-block, at 64 of 128)
// and four beats 96000 (on a block's edge). An eighth asked for at block 30 (3840) waits for 6000
// (at 112 of its block); at block 60 (7680) for 9000 (at 40).
const OnsetCase cases[] = {
    { "firstPressAtOnce", OnsetCase::fresh, OnsetCase::atOnce, 4, 0, -1, false },
    { "firstPressOnAGridPointOnABlockEdge", OnsetCase::fresh, OnsetCase::onAGridPoint, 10, 5, 4 * beatSamples, false },
    { "firstPressOnAGridPointMidBlock", OnsetCase::fresh, OnsetCase::onAGridPoint, 3, 3, beatSamples, false },
    { "firstPressOnAGridPointLateInABlock", OnsetCase::fresh, OnsetCase::onAGridPoint, 30, 0, 6000, false },
    { "restartAtOnce", OnsetCase::playedAndStopped, OnsetCase::atOnce, 60, 0, -1, false },
    { "restartOnAGridPoint", OnsetCase::playedAndStopped, OnsetCase::onAGridPoint, 60, 3, beatSamples, false },
    { "retrigger", OnsetCase::playing, OnsetCase::retriggered, 60, 0, -1, false },
    { "secondPadAtOnce", OnsetCase::fresh, OnsetCase::atOnce, 20, 0, -1, true },
    { "secondPadRestartedOnAGridPoint", OnsetCase::playedAndStopped, OnsetCase::onAGridPoint, 60, 0, 9000, true },
};

/** One pad of the fixture: its processor, the quantised-action target that starts it at the grid
    point, as the session's pads do, and what it played. */
struct RenderedPad : ombra::QuantizedActionTarget
{
    explicit RenderedPad (const char* name) : processor (name, true) { processor.attachQuantizedActionTarget (this); }

    bool executeQuantizedAction (int) override
    {
        processor.start (true);
        return true;
    }

    PadAudioProcessor processor;
    std::vector<float> left;
};

/** A WAV file of noise, four beats long at 120 BPM, loaded by the program's loader onto two pads as
    a pack loads its clips (the second pad shares the first one's reader), looping at the clip's own
    tempo against a clock at 120 BPM, rendered block by block as the session renders them. */
class PadOnsets : public ::testing::TestWithParam<std::tuple<OnsetCase, bool>>
{
protected:
    static constexpr int fileLength = 4 * beatSamples;
    /** The samples compared from each start: the fades and well past them. */
    static constexpr int compared = 16 * block;

    void SetUp() override
    {
        clock.setSampleRate (rate);
        clock.setBpm (120.0);
        writeNoiseFile();
        const bool stretchAllowed = std::get<1> (GetParam());
        for (auto* pad : { &first, &second })
        {
            auto& p = pad->processor;
            p.setBeatClock (&clock);
            // At the clip's own tempo a pad that may stretch plays through the resampler at speed 1.
            p.setParameterById (PadAudioProcessor::timeStretchId, stretchAllowed ? 1.0f : 0.0f, false);
            p.prepareToPlay (rate, block);
            ASSERT_NO_FATAL_FAILURE (load (p));
        }
    }

    void TearDown() override { folder.deleteRecursively(); }

    /** Noise, so that a start a sample off, or read between samples, is off by the noise's height. */
    void writeNoiseFile()
    {
        folder = test_support::createUniqueTempFolder ("calderwave-onsets-");
        file = folder.getChildFile ("noise.wav");
        juce::AudioBuffer<float> noise (2, fileLength);
        juce::Random random (58);
        for (int i = 0; i < fileLength; ++i)
            for (int c = 0; c < 2; ++c)
                noise.setSample (c, i, random.nextFloat() - 0.5f);

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (file.createOutputStream().release(), rate, 2, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (noise, 0, fileLength));
        writer.reset();

        // The file's own samples, as a plain reader of the format gives them.
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
        ASSERT_NE (reader, nullptr);
        fileSamples.setSize (2, fileLength);
        ASSERT_TRUE (reader->read (&fileSamples, 0, fileLength, 0, true, true));
    }

    void load (PadAudioProcessor& pad)
    {
        auto& loader = *marlowfen_engine::MediaLoader::getInstance();
        auto* reader = loader.createReaderNow (file.getFullPathName(), false);
        ASSERT_NE (reader, nullptr);
        int error = marlowfen_engine::MediaLoader::noError;
        auto* media = loader.createMediaSource (file.getFullPathName(), reader, error, false, false, -1, 0, -1);
        ASSERT_NE (media, nullptr) << error;
        // The pad's cache fills on the loader's thread; the starts here read it whole.
        ASSERT_TRUE (test_support::runMessageLoopUntil ([media] { return media->getReader()->getLoadProgress().complete; }, 60000));
        pad.setSource (media, 120.0, 4);
    }

    void renderUntilBlock (int index)
    {
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        while (rendered < index)
        {
            clock.advance (block);
            for (auto* pad : { &first, &second })
            {
                pad->processor.processBlock (buffer, midi);
                pad->left.insert (pad->left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
            }
            ++rendered;
        }
    }

    /** What the measured pad did before the start under test: played from the clock's start, and stopped. */
    void playBefore (const OnsetCase& c, PadAudioProcessor& pad)
    {
        if (c.before == OnsetCase::fresh)
            return;
        pad.start (false);
        renderUntilBlock (40);
        if (c.before == OnsetCase::playing)
            return;
        pad.stop (true);
        for (int b = 0; b < 8 && pad.isPlaying(); ++b)
            renderUntilBlock (rendered + 1);
        ASSERT_FALSE (pad.isPlaying());
    }

    /** Makes the start under test; returns the sample it falls on. */
    juce::int64 startUnderTest (const OnsetCase& c, PadAudioProcessor& pad)
    {
        renderUntilBlock (c.atBlock);
        const auto now = (juce::int64) rendered * block;
        switch (c.start)
        {
            case OnsetCase::atOnce:
                pad.start (false);
                return now;
            case OnsetCase::onAGridPoint:
                pad.scheduleQuantizedAction (c.quantizeIndex, 0.0);
                return c.gridSample;
            case OnsetCase::retriggered:
                // One block fades the play out; the start comes at the next.
                pad.retrigger();
                return now + block;
        }
        return -1;
    }

    /** The file's sample through the start's fades: the pad's, over a block's length from the start
        sample wherever in the block the start came, the loop's fade-in at the loop's start and the
        file's own at its first sample. The pad's gain is 1. */
    float expectedAt (int i) const
    {
        float gain = 1.0f;
        for (const int fade : { block, ombra::LoopingAudioSource::fadeLength, ombra::SmoothingAudioFormatReaderSource::fadeLength })
            gain *= juce::jmin (1.0f, (float) i / (float) fade);
        return fileSamples.getSample (0, i) * gain;
    }

    juce::File folder, file;
    juce::AudioBuffer<float> fileSamples;
    marlowfen_engine::BeatClock clock;
    RenderedPad first { "Column1Pad1" }, second { "Column1Pad2" };
    int rendered = 0;
};

// A performer hears a clip played at its own tempo the same at every start: the file's samples from
// its first, through the same start fade, whether the pad was pressed for the first time, again, on a
// grid point anywhere in a block, retriggered, or is a second pad of the same file.
TEST_P (PadOnsets, EveryStartPlaysTheFilesOwnSamplesThroughTheSameFade)
{
    const auto& c = std::get<0> (GetParam());
    auto& measured = c.onASecondPad ? second : first;
    clock.start (0.0);
    if (c.onASecondPad)
        first.processor.start (false);

    ASSERT_NO_FATAL_FAILURE (playBefore (c, measured.processor));
    const auto start = startUnderTest (c, measured.processor);
    renderUntilBlock ((int) ((start + compared) / block) + 1);
    ASSERT_TRUE (measured.processor.isPlaying());

    // Within the rounding of the fades' gains: a start a sample off, or read between samples, is off by
    // the noise's height, a fade of another shape by a good part of it.
    int worst = 0;
    const auto differenceAt = [&] (int i) { return std::abs (measured.left[(size_t) (start + i)] - expectedAt (i)); };
    for (int i = 1; i < compared; ++i)
        if (differenceAt (i) > differenceAt (worst))
            worst = i;
    EXPECT_LT (differenceAt (worst), 1.0e-5f) << "at sample " << worst << " of the start at " << start << " ("
                                              << start % block << " into its block)";
}

INSTANTIATE_TEST_SUITE_P (Starts, PadOnsets, testing::Combine (testing::ValuesIn (cases), testing::Bool()), [] (const auto& info) {
    return std::string (std::get<0> (info.param).name) + (std::get<1> (info.param) ? "MayStretch" : "NeverStretches");
});

} // namespace pad_onsets
} // namespace pad_tests
