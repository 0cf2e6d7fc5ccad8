/*
 * Checks how the AAC and MP3 formats map quality options to bit rates, how a name selects the
 * encoder, which settings are refused, and that a file's last incomplete frame is kept. The last
 * check writes a real file, closes it and probes the result.
 */
#include "RecordingFixtures.h"

#include "ombra/rec/UMCWriter.h"
#include "ombra/rec/AACWriterUMCAudioFormat.h"
#include "ombra/rec/MP3WriterUMCAudioFormat.h"

#include <gtest/gtest.h>

namespace
{

TEST (UMCWriterFormats, BitRatesFollowTheQualityOptions)
{
    media::AACWriterUMCAudioFormat aac;
    media::MP3WriterUMCAudioFormat mp3;
    // Option numbers are not shared between the formats: 128000 is option 2 for AAC but option 0
    // for MP3.
    EXPECT_EQ (aac.getBitRateForQuality (2), 128000);
    EXPECT_EQ (aac.getBitRateForQuality (7), 320000);
    EXPECT_EQ (mp3.getBitRateForQuality (0), 128000);
    EXPECT_EQ (mp3.getBitRateForQuality (2), 0);
    EXPECT_EQ (aac.getFileExtensions()[0], ".m4a");
    EXPECT_EQ (mp3.getFileExtensions()[0], ".mp3");
}

TEST (UMCWriterFormats, TheNameDecidesTheEncoder)
{
    // Declared before the writers, the folder outlives them, and each writer is gone before the
    // next file is opened.
    recording_fixtures::TempFolder folder;
    for (const auto* name : { media::UMCWriter::aacName, media::UMCWriter::mp3Name })
    {
        auto* stream = new juce::FileOutputStream (folder.get().getChildFile (name));
        auto writer = media::UMCWriter::create (name, stream, 44100.0, 2, 16, 0);
        ASSERT_NE (writer, nullptr);
        // Wrapping the name in a juce::String compares the text; two plain character pointers
        // would compare addresses.
        EXPECT_EQ (writer->isMP3(), juce::String (name) == media::UMCWriter::mp3Name);
        EXPECT_EQ (writer->getBitRate(), 128000);
    }
}

TEST (UMCWriterFormats, SettingsTheEncoderRefusesGiveNoWriterAndLeaveTheStream)
{
    media::MP3WriterUMCAudioFormat mp3;
    // The stream lives on the stack, so a refused call must leave it to the caller: deleting it
    // would be an error, and the second call uses it again.
    juce::MemoryOutputStream stream;
    EXPECT_EQ (mp3.createWriterFor (&stream, 44100.0, 7, 16, {}, 0), nullptr);
    EXPECT_EQ (mp3.createWriterFor (&stream, 12345.0, 2, 16, {}, 0), nullptr);
}

TEST (UMCWriterFormats, TheLastPartialFrameIsEncoded)
{
    // A tone that ends with a loud short burst: were the last frame lost, the burst would be missing.
    recording_fixtures::TempFolder folder;
    const auto file = folder.get().getChildFile ("short.m4a");
    media::AACWriterUMCAudioFormat aac;
    {
        // The inner scope destroys the writer before the file is probed, so the encoder's
        // remaining samples and the file's closing data are written by then.
        std::unique_ptr<juce::AudioFormatWriter> writer (aac.createWriterFor (new juce::FileOutputStream (file), 44100.0, 2, 16, {}, 2));
        ASSERT_NE (writer, nullptr);
        juce::AudioBuffer<float> block (2, 1500);
        // 1500 samples make one full AAC frame of 1024 and a remainder of 476, which is the part
        // at stake.
        for (int i = 0; i < 1500; ++i)
            for (int ch = 0; ch < 2; ++ch)
                block.setSample (ch, i, recording_fixtures::knownSample (ch, i));
        ASSERT_TRUE (writer->write (const_cast<const int**> (reinterpret_cast<const int* const*> (block.getArrayOfReadPointers())), 1500));
    }
    const auto entries = recording_fixtures::probe (file);
    EXPECT_EQ (entries["codec_name"], "aac");
    // The MPEG-4 file's edit list gives the length within a sample or so; without the partial
    // frame it would be 1024.
    EXPECT_NEAR (entries["duration_ts"].getIntValue(), 1500, 2);
}

} // namespace
