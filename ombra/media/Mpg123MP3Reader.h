#pragma once

#include "ombra/media/Mp3InfoFrame.h"
#include "ombra/media/ReadOnlyAudioFormat.h"
#include "ombra/media/ReaderProperties.h"

#include <mpg123.h>

#include <atomic>
#include <optional>

namespace ombra
{

/** Decodes an MP3 stream with mpg123 with sample-exact lengths and seeking: the length is the
    encoder's info frame's count when the file is exactly what it promises, or else the whole stream is
    scanned once when opened. Reads the stream ahead in blocks. Used by one thread at a time. */
class Mpg123MP3Reader : public juce::AudioFormatReader, public ReaderProperties
{
public:
    /** Takes the stream; a sample rate of 0 afterwards means the opening failed (see getErrorText). */
    explicit Mpg123MP3Reader (juce::InputStream* stream);
    ~Mpg123MP3Reader() override;

    /** False when the stream cannot be decoded; the undecodable part is silence. */
    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

    /** Passes status codes; records the error text of failures under the step's label. */
    bool checkResult (const char* stepLabel, int result);

    static inline std::atomic<int> liveInstances { 0 };

private:
    void open();
    bool infoFrameCountsEveryFrame (const std::optional<Mp3InfoFrame>& info) const;
    bool decodeRange (float* const* destinations, int numDestChannels, juce::int64 position, int count);

    static mpg123_ssize_t readCallback (void* handle, void* buffer, size_t size);
    static off_t seekCallback (void* handle, off_t offset, int origin);

    std::unique_ptr<juce::BufferedInputStream> bufferedInput;   // over the base's input, which it does not own
    mpg123_handle* handle = nullptr;
    juce::HeapBlock<short> decodeBuffer;
    size_t decodeCapacity = 0;
    bool continuing = false;
    juce::int64 continuePosition = 0;
};

/** The audio format of MP3 files decoded by Mpg123MP3Reader. */
class MP3AudioFormatMPG123 : public ReadOnlyAudioFormat
{
public:
    MP3AudioFormatMPG123();

    juce::AudioFormatReader* createReaderFor (juce::InputStream* stream, bool deleteStreamIfOpeningFails) override;

    /** The reason the last createReaderFor on this thread returned null. */
    static juce::String getLastOpeningError();
};

} // namespace ombra
