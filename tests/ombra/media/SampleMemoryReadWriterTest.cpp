/*
 * Checks that a section of a source can be read through a 16-bit sample memory, written out as an
 * audio file, and then found under that file's path. The source is a computed signal, so a sample
 * read back is compared with the formula at the same index and no reference file is needed.
 * Writing finishes in the background: a test starts it, runs the message loop until the
 * Completion's callback has fired, and only then looks at the status or the file. Streams and
 * source readers are handed over as raw pointers, and the tests do not delete them once they are
 * accepted.
 */
#include "ombra/media/ExtendedSampleMemoryReadWriter.h"
#include "ombra/media/MediaFormatTrasher.h"
#include "ombra/media/SampleMemoryReadWriterFromReader.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using test_support::runMessageLoopUntil;
using test_support::runPostedMessages;

namespace
{

/** A stereo float reader over a known signal: channel c, sample i. */
float knownSample (int channel, juce::int64 i)
{
    // Rounding to whole steps of 1/32768 gives values that 16 bits hold exactly, so the tolerances
    // below only have to cover conversions. The peak is 16000 / 32768, about 0.49, so nothing
    // clips. The channel shifts the phase by one radian, which makes swapped channels show up as
    // wrong values.
    return (float) std::round (16000.0 * std::sin ((double) i * 0.01 + channel)) / 32768.0f;
}

struct SignalReader : juce::AudioFormatReader
{
    explicit SignalReader (juce::int64 length) : juce::AudioFormatReader (nullptr, "Signal")
    {
        sampleRate = 48000.0;
        numChannels = 2;
        bitsPerSample = 32;
        // Must agree with readSamples, which stores floats through the int pointers: with this
        // flag set, callers take the buffers as float data.
        usesFloatingPointData = true;
        lengthInSamples = length;
    }

    bool readSamples (int* const* dest, int numDest, int offset, juce::int64 start, int n) override
    {
        // A null entry is a channel the caller does not want. Positions outside 0 to
        // lengthInSamples - 1 become silence and the call still succeeds, so reading over either
        // end is no error.
        for (int c = 0; c < numDest; ++c)
            if (dest[c] != nullptr)
                for (int i = 0; i < n; ++i)
                {
                    const auto at = start + i;
                    reinterpret_cast<float*> (dest[c])[offset + i] = at >= 0 && at < lengthInSamples ? knownSample (c, at) : 0.0f;
                }
        return true;
    }
};

// Refuses from the first byte on, so the failure does not depend on how much has been written.
struct FailingStream : juce::OutputStream
{
    void flush() override {}
    bool setPosition (juce::int64) override { return false; }
    juce::int64 getPosition() override { return 0; }
    bool write (const void*, size_t) override { return false; }
};

struct Completion
{
    bool called = false, onMessageThread = false;
    juce::String status;

    // The returned function holds a pointer to this object, so the Completion must stay where it
    // is until the callback has run or can no longer run.
    ombra::SampleMemoryReadWriter::WritingCallback callback()
    {
        return [this] (ombra::SampleMemoryReadWriter&, const juce::String& s)
        {
            called = true;
            onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
            status = s;
        };
    }
};

std::vector<float> readChannel (juce::AudioFormatReader& reader, int channel, juce::int64 start, int n)
{
    // The buffer has two channels whichever one is wanted, and both are filled, so channel must be
    // 0 or 1. The result is a copy that outlives the buffer.
    juce::AudioBuffer<float> b (2, n);
    reader.read (&b, 0, n, start, true, true);
    return { b.getReadPointer (channel), b.getReadPointer (channel) + n };
}

bool fullyRendered (ombra::SampleMemoryReadWriter& rw)
{
    bool complete = false;
    rw.getLoadProgress (complete);
    return complete;
}

} // namespace

TEST (SampleMemoryReadWriter, ReadsTheSectionBeforeAndAfterRendering)
{
    // The section starts at source sample 20000 and is 100000 long, so position 90000 in it is
    // source sample 110000. The source goes on to 150000, which keeps the end of the section apart
    // from the end of the source.
    ombra::SampleMemoryReadWriterFromReader rw (new SignalReader (150000), 20000, 100000, 48000.0);
    EXPECT_EQ (rw.lengthInSamples, 100000);
    EXPECT_EQ (rw.getLoadedRange(), juce::Range<juce::int64> (0, 100000));

    // Reads never wait: whatever is rendered yet, the whole section reads as the source.
    const auto early = readChannel (rw, 1, 90000, 1000);

    ASSERT_TRUE (runMessageLoopUntil ([&] { return fullyRendered (rw); }, 60000));
    const auto later = readChannel (rw, 1, 90000, 1000);

    for (int i = 0; i < 1000; ++i)
    {
        // The early read may come straight from the float source and has to match closely. The
        // later one comes from the rendered 16-bit memory and may be one step off.
        ASSERT_NEAR (early[(size_t) i], knownSample (1, 110000 + i), 1.0e-6);
        ASSERT_NEAR (later[(size_t) i], knownSample (1, 110000 + i), 1.0 / 32768.0);
    }

    // Element 15 is position 100005, five past the last valid index plus one. The source still has
    // a non-zero sample there (number 120005), so a zero shows that the section's length is what
    // ends the reading.
    EXPECT_EQ (readChannel (rw, 0, 99990, 20)[15], 0.0f) << "past the section";
}

TEST (SampleMemoryReadWriter, WritesTheSampleToAWavFileReadBackSampleBySample)
{
    const auto folder = juce::File::createTempFile ("samplerw");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("take.wav");

    ombra::SampleMemoryReadWriterFromReader rw (new SignalReader (100000), 0, 100000, 48000.0);
    Completion done;
    // The extension carries a dot and capitals here, while other tests pass it plain. Success
    // arrives as an empty status, not as a separate flag.
    ASSERT_TRUE (rw.startWriting (file.createOutputStream().release(), ".WAV", 48000.0, 2, 16, done.callback()));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return done.called; }, 60000));
    EXPECT_TRUE (done.onMessageThread);
    EXPECT_EQ (done.status, juce::String());
    EXPECT_EQ (rw.getSamplesWritten(), 100000);

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> back (wav.createReaderFor (file.createInputStream().release(), true));
    ASSERT_NE (back, nullptr);
    ASSERT_EQ (back->lengthInSamples, 100000);
    ASSERT_EQ (back->bitsPerSample, 16u);

    for (int c = 0; c < 2; ++c)
    {
        // Within one 16-bit step: the memory and the file each hold 16-bit samples.
        const auto samples = readChannel (*back, c, 0, 100000);

        for (int i = 0; i < 100000; ++i)
            ASSERT_NEAR (samples[(size_t) i], knownSample (c, i), 1.5 / 32768.0) << "channel " << c << " sample " << i;
    }

    folder.deleteRecursively();
}

TEST (SampleMemoryReadWriter, ChoosesTheFormatByTheExtensionText)
{
    const struct { const char* extension; bool accepted; } cases[] = {
        { "wav", true }, { ".WAV", true }, { "aiff", true }, { "ogg", true }, { "flac", true }, { "mp3", false }, { "", false },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.extension);
        ombra::SampleMemoryReadWriterFromReader rw (new SignalReader (1000), 0, 1000, 48000.0);
        auto stream = std::make_unique<juce::MemoryOutputStream>();
        Completion done;
        const bool started = rw.startWriting (stream.get(), k.extension, 48000.0, 2, 16, done.callback());
        // EXPECT rather than ASSERT: leaving the test here after an unexpected start would let the
        // unique_ptr delete a stream the writer already owns. After a refusal the caller still
        // owns the stream, and the unique_ptr frees it.
        EXPECT_EQ (started, k.accepted);

        if (started)
        {
            juce::ignoreUnused (stream.release()); // the writer owns it now
            ASSERT_TRUE (runMessageLoopUntil ([&] { return done.called; }, 60000));
            EXPECT_EQ (done.status, juce::String());
        }
    }
}

TEST (SampleMemoryReadWriter, AFailedWriteIsReportedOnTheMessageThread)
{
    ombra::SampleMemoryReadWriterFromReader rw (new SignalReader (100000), 0, 100000, 48000.0);
    Completion done;
    // Starting succeeds even on a stream that takes nothing; the error comes only through the
    // callback's status.
    ASSERT_TRUE (rw.startWriting (new FailingStream(), "wav", 48000.0, 2, 16, done.callback()));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return done.called; }, 60000));
    EXPECT_TRUE (done.onMessageThread);
    EXPECT_EQ (done.status, "Error while writing.");
}

TEST (SampleMemoryReadWriter, DestroyedWhileWritingNeverCallsBack)
{
    // Declared outside the block so that it outlives the read-writer and can still be inspected
    // after the destruction.
    Completion done;
    {
        ombra::SampleMemoryReadWriterFromReader rw (new SignalReader (1000000), 0, 1000000, 48000.0);
        ASSERT_TRUE (rw.startWriting (new juce::MemoryOutputStream(), "wav", 48000.0, 2, 16, done.callback()));
    }
    // Delivers whatever was posted before or during the destruction. Without this, a late callback
    // would still sit in the queue and the check below would pass unnoticed.
    runPostedMessages();
    EXPECT_FALSE (done.called);
}

TEST (ExtendedSampleMemoryReadWriter, IsKnownUnderItsFileOnceWrittenWithoutError)
{
    const auto folder = juce::File::createTempFile ("extsamplerw");
    ASSERT_TRUE (folder.createDirectory());
    auto* trasher = ombra::MediaFormatTrasher::getInstance();

    for (const bool failing : { false, true })
    {
        SCOPED_TRACE (failing ? "failing stream" : "file");
        const auto file = folder.getChildFile (failing ? "failed.wav" : "take.wav");
        // The trasher is one instance shared by both rounds, so each round registers its memory
        // under a name of its own.
        const juce::String memoryName = failing ? "SampleMemory_2" : "SampleMemory_1";
        ombra::ExtendedAudioFormatReader* reader = new ombra::ExtendedSampleMemoryReadWriter (
            new ombra::SampleMemoryReadWriterFromReader (new SignalReader (70000), 0, 70000, 48000.0));
        ASSERT_TRUE (trasher->share (memoryName, reader));
        auto& extended = *static_cast<ombra::ExtendedSampleMemoryReadWriter*> (reader);
        EXPECT_EQ (extended.getCacheLength(), 70000u);

        // The two branches have unrelated pointer types, so one is cast to the common base for the
        // conditional to compile. No path is passed to startWriting, only this stream.
        juce::OutputStream* stream = failing ? static_cast<juce::OutputStream*> (new FailingStream())
                                             : file.createOutputStream().release();
        Completion done;
        ASSERT_TRUE (extended.startWriting (stream, "wav", 48000.0, 2, 16, done.callback()));
        ASSERT_TRUE (runMessageLoopUntil ([&] { return done.called; }, 60000));
        EXPECT_TRUE (done.onMessageThread);
        EXPECT_EQ (done.status, failing ? juce::String ("Error while writing.") : juce::String());
        // A successful write moves the registration from the memory's name to the file's path. A
        // failed one leaves the memory's name in place and registers no path.
        EXPECT_EQ (trasher->isRegistered (file.getFullPathName()), ! failing);
        EXPECT_EQ (trasher->isRegistered (memoryName), failing);
        // Pairs with the share above; neither reader nor extended may be used after it.
        trasher->dispose (reader);
    }

    folder.deleteRecursively();
}
