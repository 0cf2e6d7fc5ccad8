#pragma once

#include "ombra/media/ReadOnlyAudioFormat.h"

namespace ffmpegutils
{

/** Reads the sound of compressed audio files and of video files through FFmpeg (MP3, AAC, WMA, the
    sound of MPEG-4, Matroska, AVI, ... files); a video without sound reads as silence as long as
    the video. Read only. */
class FfmpegAudioFormat : public ombra::ReadOnlyAudioFormat
{
public:
    FfmpegAudioFormat();

    juce::AudioFormatReader* createReaderFor (juce::InputStream* stream, bool deleteStreamIfOpeningFails) override;

private:
    JUCE_LEAK_DETECTOR (FfmpegAudioFormat)
};

} // namespace ffmpegutils
