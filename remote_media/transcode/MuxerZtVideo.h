#pragma once

#include "remote_media/transcode/Muxer.h"

#include <juce_core/juce_core.h>

extern "C"
{
struct AVFormatContext;
struct AVPacket;
struct AVStream;
}

namespace transcode
{

/** Copies the picture track of a video file and the sound track of a sound file, without decoding,
    into one file that then replaces the video file. One thread. */
class MuxerZtVideo : public Muxer
{
public:
    MuxerZtVideo (juce::File audioFile, juce::File videoFile, MuxerOwner* owner = nullptr);
    ~MuxerZtVideo();

    /** The sound file's duration; 0 when it cannot be read or its first track is not sound. */
    juce::int64 getAudioDurationMs() const;

    /** Makes the muxed file and moves it onto the video file; false (and the video file left as it
        was) when anything failed. The sound file is deleted unless it is kept (kept without an owner). */
    bool mux();

private:
    /** One input file and the track copied from it. */
    struct Input
    {
        AVFormatContext* context = nullptr;
        int track = -1;
        AVStream* output = nullptr;
        juce::int64 lastTimestamp = 0;
        juce::int64 nextTimestamp = 0;
        bool ended = false;
    };

    bool openInput (Input& input, const juce::File& file, int mediaType);
    bool openOutput (const juce::File& file);
    bool addOutputStream (Input& input);
    bool copy();
    /** Reads the input's next packet of its track and writes it; false when the write failed. */
    bool copyNextPacket (Input& input);
    bool audioGoesNext() const;
    void close();

    const juce::File audioFile, videoFile;
    Input audio, video;
    AVFormatContext* output = nullptr;
    AVPacket* packet = nullptr;
    double audioSeconds = 0.0;

    JUCE_DECLARE_NON_COPYABLE (MuxerZtVideo)
};

} // namespace transcode
