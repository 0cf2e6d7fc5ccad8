/*
 * Checks that finishing an encoded file reports whether its last bytes reached the stream. For AAC
 * and MP3 in turn, a tone is written to a memory stream, which is then left working or made to
 * refuse writes before finish() is called twice.
 */
#include "RecordingFixtures.h"

#include "ombra/rec/UMCWriter.h"

#include <gtest/gtest.h>

namespace
{

/** A memory stream that refuses every write once broken, as a disk that filled up. */
struct BreakableStream : juce::MemoryOutputStream
{
    bool broken = false;
    bool write (const void* data, size_t numBytes) override { return ! broken && juce::MemoryOutputStream::write (data, numBytes); }
};

bool writeTone (media::UMCWriter& writer, int numSamples)
{
    juce::AudioBuffer<float> block (2, numSamples);
    for (int i = 0; i < numSamples; ++i)
        for (int ch = 0; ch < 2; ++ch)
            block.setSample (ch, i, recording_fixtures::knownSample (ch, i));
    // The cast changes only the pointer type: the samples travel as float bit patterns and are not
    // converted to integers.
    return writer.write (const_cast<const int**> (reinterpret_cast<const int* const*> (block.getArrayOfReadPointers())), numSamples);
}

TEST (UMCWriterFinish, TellsWhetherTheFilesEndWasWritten)
{
    for (const auto* name : { media::UMCWriter::aacName, media::UMCWriter::mp3Name })
    {
        for (const auto breakBeforeTheEnd : { false, true })
        {
            // The test never deletes the stream it hands over; the raw pointer is kept to break
            // and measure it, and is used only while the writer lives.
            auto* stream = new BreakableStream();
            auto writer = media::UMCWriter::create (name, stream, 44100.0, 2, 16, 0);
            ASSERT_NE (writer, nullptr) << name;
            ASSERT_TRUE (writeTone (*writer, 3000)) << name;
            // Breaking it only after the tone was accepted leaves finish() as the call that meets
            // the failure.
            stream->broken = breakBeforeTheEnd;
            EXPECT_EQ (writer->finish(), ! breakBeforeTheEnd) << name << " " << breakBeforeTheEnd;
            // Asked again, the writer gives the same answer without writing anything more.
            const auto size = stream->getDataSize();
            EXPECT_EQ (writer->finish(), ! breakBeforeTheEnd) << name;
            EXPECT_EQ (stream->getDataSize(), size);
        }
    }
}

} // namespace
