#pragma once

#include "ombra/media/ExtendedAudioFormatReader.h"
#include "ombra/media/SampleMemoryReadWriter.h"

namespace ombra
{

/** A sample memory read-writer in the readers' family, so pads share it through the trasher: once its
    file is written, the trasher knows it under the file's full path. */
class ExtendedSampleMemoryReadWriter : public ExtendedAudioFormatReader
{
public:
    /** Takes the read-writer. */
    explicit ExtendedSampleMemoryReadWriter (SampleMemoryReadWriter* readWriter);

    LoadProgress getLoadProgress() const override;
    juce::Range<juce::int64> getLoadedRange() const override { return readWriter.getLoadedRange(); }
    std::uint64_t getCacheLength() const override { return (std::uint64_t) readWriter.getCacheLength(); }

    /** As SampleMemoryReadWriter::startWriting. After a file stream is written without error, the
        reader is renamed to the file's path before the callback runs. Message thread. */
    bool startWriting (juce::OutputStream* stream, const juce::String& extension, double rate, int channels,
                       int bitsPerSample, SampleMemoryReadWriter::WritingCallback callback);

private:
    void onWritten (SampleMemoryReadWriter& writer, const juce::String& status);

    SampleMemoryReadWriter& readWriter;
    SampleMemoryReadWriter::WritingCallback callerCallback;
    juce::String filePath;
};

} // namespace ombra
