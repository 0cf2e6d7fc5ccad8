#include "tests/engine/packs/PackTestSupport.h"

#include "engine/pads/PadAudioProcessor.h"
#include "ombra/media/ExtendedAudioFormatReader.h"

namespace pack_tests
{
namespace first_blocks_of_a_pad
{

using marlowfen_engine::Pad;
using marlowfen_engine::PadAudioProcessor;

struct Clip
{
    const char* file;
    const char* codec;
};

// Decoded into memory by the pad's loader in the background, each at its own pace.
const Clip clips[] = {
    { "pcm.wav", "-c:a pcm_s16le" },    { "aac.m4a", "-c:a aac" },   { "mp3.mp3", "-c:a libmp3lame" },
    { "flac.flac", "-c:a flac" },       { "vorbis.ogg", "-c:a libvorbis" },
    { "with-picture.mp4", "-f lavfi -i testsrc=s=160x90:r=25:d=4 -c:v libx264 -preset ultrafast -c:a aac" },
};

/** A clip given to a pad and started at once, its sound rendered faster than a sound card asks,
    as an offline render does: no message loop runs and no time passes between the blocks. */
class FirstBlocksOfAPad : public PackCollectionFixture, public testing::WithParamInterface<Clip>
{
protected:
    static constexpr double rate = 44100.0;
    static constexpr int block = 512, blocks = 120;
    static constexpr float heard = 1.0e-4f;

    void SetUp() override
    {
        auto& s = startImportingSession();
        ASSERT_TRUE (waitForPads());
        s.getAudioProcessor()->prepareToPlay (rate, block);
        s.setClockStopped (false);
        s.getAudioProcessor()->getMasterClock().start (0.0);
    }

    /** The loudest sample of each block the pad plays from its first sound on, pressed as soon as
        it is loaded. */
    std::vector<float> playAtOnce (Pad& pad, const juce::File& file)
    {
        pad.setMediaPathText (file.getFullPathName());
        EXPECT_TRUE (waitForPads());
        EXPECT_EQ (pad.getPadState(), Pad::loaded) << pad.getMediaError();
        pad.setDirectPlay (true);
        std::vector<float> peaks;

        // However long the pad waits for its clip (a minute at most), the blocks from its first sound.
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + 60000.0;
        auto peak = render();
        while (peak <= heard && juce::Time::getMillisecondCounterHiRes() < deadline)
            peak = render();
        peaks.push_back (peak);

        while ((int) peaks.size() < blocks)
            peaks.push_back (render());

        pad.stopPlayingNow();
        const auto& processor = *pad.getAudioProcessor();
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { render(); return ! processor.isPlaying(); }, 60000));
        return peaks;
    }

    float render()
    {
        buffer.clear();
        session->getAudioProcessor()->processBlock (buffer, midi);
        return buffer.getMagnitude (0, 0, block);
    }

    juce::AudioBuffer<float> buffer { 2, block };
    juce::MidiBuffer midi;
};

// A pad pressed as its clip arrives is heard from the clip's beginning, as it is once the clip is
// in memory: it waits at its start rather than play on in silence and cut in late. The clip swells
// from silence, so a late cut-in shows as blocks louder than the same blocks of a later play.
TEST_P (FirstBlocksOfAPad, APadStartedAsItsClipLoadsIsHeardFromTheClipsBeginning)
{
    media.createDirectory();
    const auto file = media.getChildFile (GetParam().file);
    juce::StringArray arguments { "ffmpeg", "-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i", "aevalsrc=0.12*t*sin(2*PI*440*t):d=4" };
    arguments.addTokens (GetParam().codec, " ", "");
    arguments.add (file.getFullPathName());
    juce::ChildProcess ffmpeg;
    ASSERT_TRUE (ffmpeg.start (arguments, juce::ChildProcess::wantStdErr | juce::ChildProcess::wantStdOut));
    const auto output = ffmpeg.readAllProcessOutput();
    ASSERT_TRUE (ffmpeg.waitForProcessToFinish (120000) && ffmpeg.getExitCode() == 0) << output;

    auto& firstPad = *session->getPad (1, 0);
    const auto first = playAtOnce (firstPad, file);

    // The same file on another pad, once the first pad's loader has it whole in memory.
    const auto& processor = *static_cast<PadAudioProcessor*> (firstPad.getAudioProcessor());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return processor.getSource()->getReader()->getLoadProgress().complete; }, 60000));
    const auto later = playAtOnce (*session->getPad (0, 1), file);

    ASSERT_GT (later.front(), heard) << "the clip was never heard";
    ASSERT_GT (first.front(), heard) << "nothing heard within a minute of the pad started as its clip loaded";

    // Its beginning swells from silence: a play that skipped some shows from its first block.
    for (size_t b = 0; b < first.size(); ++b)
        ASSERT_NEAR (first[b], later[b], 0.005f) << "block " << b << " after the first sound";
}

INSTANTIATE_TEST_SUITE_P (Codecs, FirstBlocksOfAPad, testing::ValuesIn (clips), [] (const testing::TestParamInfo<Clip>& info) {
    return juce::String (info.param.file).replaceCharacters (".-", "__").toStdString();
});

} // namespace first_blocks_of_a_pad
} // namespace pack_tests
