/*
 * Puts a sample memory read-writer behind the shared reader interface and follows its writing to
 * the end. startWriting notes the file's path and passes on a callback of its own; when that runs,
 * onWritten first renames the reader in the trasher and then calls the caller back.
 */
#include "ombra/media/ExtendedSampleMemoryReadWriter.h"

#include "ombra/media/MediaFormatTrasher.h"

namespace ombra
{

ExtendedSampleMemoryReadWriter::ExtendedSampleMemoryReadWriter (SampleMemoryReadWriter* source)
    : ExtendedAudioFormatReader (source, true, 1, false), readWriter (*source)
{
}

ExtendedAudioFormatReader::LoadProgress ExtendedSampleMemoryReadWriter::getLoadProgress() const
{
    bool complete = false;
    const auto range = readWriter.getLoadProgress (complete);
    return { complete, range.getStart(), range.getEnd() };
}

bool ExtendedSampleMemoryReadWriter::startWriting (juce::OutputStream* stream, const juce::String& extension, double rate,
                                                   int channels, int bitsPerSample,
                                                   SampleMemoryReadWriter::WritingCallback callback)
{
    // The path is taken before the stream is handed over, as the stream may not be usable
    // afterwards. A stream that is not a file leaves it empty, and onWritten then renames nothing.
    auto* fileStream = dynamic_cast<juce::FileOutputStream*> (stream);
    const auto path = fileStream != nullptr ? fileStream->getFile().getFullPathName() : juce::String();

    // The callback captures this, so the reader has to stay alive until the writing has ended.
    if (! readWriter.startWriting (stream, extension, rate, channels, bitsPerSample,
                                   [this] (SampleMemoryReadWriter& w, const juce::String& status) { onWritten (w, status); }))
        return false;

    // Stored only after a successful start: a refused one leaves the callback and path of an
    // earlier writing as they were.
    callerCallback = std::move (callback);
    filePath = path;
    return true;
}

void ExtendedSampleMemoryReadWriter::onWritten (SampleMemoryReadWriter& writer, const juce::String& status)
{
    // A failed file is no sample to share under its name.
    if (status.isEmpty() && filePath.isNotEmpty())
        MediaFormatTrasher::getInstance()->rename (this, filePath);

    if (callerCallback)
        callerCallback (writer, status);
}

} // namespace ombra
