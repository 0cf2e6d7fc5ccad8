#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <vector>

extern "C"
{
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct AVStream;
struct SwrContext;
}

namespace ffmpegutils
{

/** Decodes the first sound track of a media file read from a JUCE stream into 16-bit stereo or mono
    and hands it out as floats. A read that continues the previous one never seeks; any other read
    seeks a little before its start and drops what lies before it. A file without a usable sound
    track reads as silence: 44100 Hz stereo as long as its video, or at the track's own rate and
    length when no decoder knows its codec. Used by one thread at a time. */
class FfmpegAudioFormatReader : public juce::AudioFormatReader
{
public:
    static constexpr const char* formatName = "FFMPEG Audio format";

    /** Takes the stream (a seekable one); isOpen tells whether the file could be opened and analysed. */
    explicit FfmpegAudioFormatReader (juce::InputStream* stream);
    ~FfmpegAudioFormatReader() override;

    bool isOpen() const noexcept { return opened; }

    /** False when the position could not be reached (a failed seek) or the file could not be read
        to the end: the samples not decoded are then silence, never samples from elsewhere. */
    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

private:
    /** Decoded samples, 16-bit interleaved, starting at a known position in the file. */
    struct Pending
    {
        std::vector<juce::int16> samples;
        juce::int64 position = 0;
        int count = 0;
        bool contains (juce::int64 p) const noexcept { return p >= position && p < position + count; }
    };

    enum class Decoded { frame, end, failure };

    bool open();
    bool analyse();
    bool useSoundTrack();
    bool openDecoder();
    void useSilence();
    juce::int64 soundTrackLength();
    juce::int64 estimatedLengthMs (int index);
    juce::int64 soundStartOverPicture (const AVStream& measured) const;
    bool seekTo (juce::int64 position);
    Decoded decodeNextFrame();
    bool convertFrame();
    bool prepareResampler();
    void copyPending (juce::int64 from, int count, int* const* destChannels, int numDestChannels, int destOffset) const;

    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    int resamplerFormat = -1;
    int resamplerChannels = 0;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int audioStream = -1;
    int videoStream = -1;
    bool opened = false;
    bool noAudio = false;
    bool draining = false;
    bool readFailed = false;
    bool positionKnown = false;
    /** False once the input was read away from its start while the file was analysed. */
    bool inputAtStart = true;
    juce::int64 streamStart = 0;
    juce::int64 decodePosition = 0;
    /** The position that follows the last sample handed out; -1 when the next read must seek. */
    juce::int64 nextPosition = -1;
    Pending pending;

    JUCE_LEAK_DETECTOR (FfmpegAudioFormatReader)
};

} // namespace ffmpegutils
