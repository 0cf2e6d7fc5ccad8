#pragma once

#include "ombra/media/ReadOnlyAudioFormat.h"
#include "ombra/media/ReaderProperties.h"

#include <memory>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVIOContext;
struct AVPacket;
struct AVFrame;
struct SwrContext;

namespace media
{

/** Decodes the first audio track of a media container (MPEG-4, AAC, video files with sound, ...) read
    from a stream, with sample-exact seeking. A read that continues the previous one never seeks and first
    uses the decoded samples that read left over. Used by one thread at a time. */
class SeekableUMCReader : public juce::AudioFormatReader, public ombra::ReaderProperties
{
public:
    /** Takes the stream; a sample rate of 0 afterwards means the opening failed (see getErrorText). */
    explicit SeekableUMCReader (juce::InputStream* stream);
    ~SeekableUMCReader() override;

    /** False when a seek fails or the track cannot be decoded; the undecoded part is silence. */
    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

private:
    struct Leftover
    {
        std::vector<std::vector<float>> channels;
        juce::int64 position = 0;
        int count = 0;
        bool contains (juce::int64 p) const noexcept { return p >= position && p < position + count; }
    };

    void open();
    void close();
    bool fail (const juce::String& step, int averror);
    bool seekTo (juce::int64 position);
    /** Seeks to the sample (negative: the track's start) with the decoder emptied. */
    bool seekFrom (juce::int64 from);
    /** Decodes the next frame into the leftover; 1 for a frame, 0 at the end of the track, -1 on error. */
    int decodeNextFrame();
    int receiveFrame();
    int readNextPacket();

    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int streamIndex = -1;
    int resamplerInputFormat = -1;
    int inputChannels = 0; // the track's own; numChannels is what the converter gives
    juce::int64 streamStart = 0;
    juce::int64 decodePosition = 0;
    bool positionKnown = false;
    /** The decoding restarted at the track's start, where a frame without a time is at 0. */
    bool decodingFromStart = true;
    juce::int64 endPosition = -1;
    bool draining = false;
    Leftover leftover;
};

/** The audio format of media containers decoded by SeekableUMCReader. */
class SeekableUMCAudioFormat : public ombra::ReadOnlyAudioFormat
{
public:
    SeekableUMCAudioFormat();

    juce::AudioFormatReader* createReaderFor (juce::InputStream* stream, bool deleteStreamIfOpeningFails) override;

    /** The reason the last createReaderFor on this thread returned null. */
    static juce::String getLastOpeningError();
};

} // namespace media
