#include "engine/media/MediaLoader.h"
#include "ombra/media/ReaderProperties.h"
#include "tests/engine/media/LongClips.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace long_clip_seek_test
{

using marlowfen_engine::MediaLoader;
using long_clips::SoundCodec;

class LongClipSeek : public testing::TestWithParam<SoundCodec>
{
protected:
    ~LongClipSeek() override
    {
        MediaLoader::deleteInstance();
        folder.deleteRecursively();
    }

    juce::File folder = test_support::createUniqueTempFolder ("calderwave-long-clips-");
};

// Playing, the pad's reader is asked for block after block; a jump (a cue, a loop back, a scratch)
// asks for another place. Every block the tone covers must be heard, whichever way the jump went.
TEST_P (LongClipSeek, JumpsForwardBackAndToTheStartReadTheSoundThere)
{
    const auto file = folder.getChildFile (GetParam().file);
    const auto made = long_clips::make (GetParam(), file);
    ASSERT_TRUE (made.isEmpty()) << made;

    juce::String error;
    std::unique_ptr<juce::AudioFormatReader> reader (MediaLoader::getInstance()->openFile (file, error));
    ASSERT_NE (reader, nullptr) << error;
    const auto rate = reader->sampleRate;
    ASSERT_NEAR ((double) reader->lengthInSamples / rate, long_clips::clipSeconds, 0.2);

    constexpr int block = 512, blocksPerStretch = 200;
    juce::AudioBuffer<float> buffer ((int) reader->numChannels, block);

    // From each place a stretch of blocks is played.
    const auto unjudged = (juce::int64) (long_clips::unjudgedSeconds * rate);

    for (const double seconds : long_clips::jumps)
    {
        const auto start = (juce::int64) (seconds * rate);

        for (int b = 0; b < blocksPerStretch; ++b)
        {
            const auto position = start + (juce::int64) b * block;

            if (position + block > reader->lengthInSamples - unjudged)
                break;

            buffer.clear();
            reader->read (&buffer, 0, block, position, true, true);
            const auto heard = buffer.getMagnitude (0, 0, block);

            if (position >= unjudged)
                ASSERT_GT (heard, 0.05f) << "silence at " << (double) position / rate << " s after a jump to " << seconds << " s "
                                         << ombra::ReaderProperties::errorTextOf (reader.get());
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Codecs, LongClipSeek, testing::ValuesIn (long_clips::codecs),
                          [] (const testing::TestParamInfo<SoundCodec>& info) { return long_clips::testNameOf (info.param); });

} // namespace long_clip_seek_test
