/*
 * Writes the samples that this object supplies as a reader into an audio file, chunk by chunk in
 * the background. startWriting creates the writer and queues the job; writeNextChunk writes one
 * piece and returns whether to come back; finishWriting closes the file and triggers the notifier;
 * notifyCompletion hands the status to the callback.
 */
#include "ombra/media/SampleMemoryReadWriter.h"

#include "ombra/media/SharedCachableLoadingThread.h"

namespace ombra
{

namespace sample_memory_read_writer
{
// Matches part of the text, so ".aiff" and "aif" both give AIFF. Null for other extensions.
std::unique_ptr<juce::AudioFormat> formatForExtension (const juce::String& extension)
{
    if (extension.containsIgnoreCase ("wav"))
        return std::make_unique<juce::WavAudioFormat>();
    if (extension.containsIgnoreCase ("aif"))
        return std::make_unique<juce::AiffAudioFormat>();
    if (extension.containsIgnoreCase ("ogg"))
        return std::make_unique<juce::OggVorbisAudioFormat>();
    if (extension.containsIgnoreCase ("flac"))
        return std::make_unique<juce::FlacAudioFormat>();
    return {};
}
} // namespace sample_memory_read_writer

SampleMemoryReadWriter::SampleMemoryReadWriter() : juce::AudioFormatReader (nullptr, "SampleMemoryReadWriter")
{
}

SampleMemoryReadWriter::~SampleMemoryReadWriter()
{
    stopWriting();
}

void SampleMemoryReadWriter::stopWriting()
{
    // The job leaves the thread before the writer it uses is deleted. The callback is not called
    // here.
    SharedCachableLoadingThread::removeCachable (&job);
    writer.reset();
    writing = false;
}

bool SampleMemoryReadWriter::startWriting (juce::OutputStream* stream, const juce::String& extension, double rate,
                                           int channels, int bits, WritingCallback onWritten)
{
    if (stream == nullptr || writing)
        return false;

    const auto format = sample_memory_read_writer::formatForExtension (extension);

    if (format == nullptr)
        return false;

    // From here a created writer owns the stream; when this or an earlier step fails, the stream
    // stays with the caller.
    writer.reset (format->createWriterFor (stream, rate, (unsigned int) channels, bits, {}, 0));

    if (writer == nullptr)
        return false;

    outputStream = stream;
    callback = std::move (onWritten);
    written = 0;
    writing = true;
    // The files are written on the shared background thread, one chunk per pass like the rendering.
    SharedCachableLoadingThread::addCachable (&job);
    return true;
}

bool SampleMemoryReadWriter::writeNextChunk()
{
    const auto done = written.load();

    if (writer == nullptr)
        return false;

    // With 10000 samples and chunks of 4096, the passes write 4096, 4096 and 1808, and a fourth
    // finds nothing left and finishes. An empty source finishes on its first pass.
    if (done < lengthInSamples)
    {
        const auto n = (int) std::min<juce::int64> (chunkSize, lengthInSamples - done);

        if (! writer->writeFromAudioReader (*this, done, n))
        {
            finishWriting ("Error while writing.");
            return false;
        }

        written = done + n;
        return true;
    }

    finishWriting ({});
    return false;
}

void SampleMemoryReadWriter::finishWriting (const juce::String& status)
{
    // Deleting the writer flushes and closes the stream here, off the message thread; a flush that
    // fails is a failed write too.
    writer->flush();
    // The status has to be read before the writer is reset, as that deletes the stream. Streams
    // other than files count as flushed.
    const auto* file = dynamic_cast<juce::FileOutputStream*> (outputStream);
    const bool flushed = file == nullptr || file->getStatus().wasOk();
    writer.reset();
    statusText = status.isEmpty() && ! flushed ? juce::String ("Error while writing.") : status;
    notifier.triggerAsyncUpdate();
}

void SampleMemoryReadWriter::notifyCompletion()
{
    outputStream = nullptr;
    // Cleared before the callback runs, so the callback may start another writing. Until then
    // startWriting refuses, even though the file is already closed.
    writing = false;

    // Moved to a local so that a callback set by a new startWriting does not replace the one still
    // running.
    if (auto done = std::move (callback))
        done (*this, statusText);
}

} // namespace ombra
