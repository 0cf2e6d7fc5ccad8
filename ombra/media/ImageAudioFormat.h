#pragma once

#include "ombra/media/ReadOnlyAudioFormat.h"

namespace ombra
{

/** Pictures on pads: read as a short stretch of stereo silence. */
class ImageAudioFormat : public ReadOnlyAudioFormat
{
public:
    ImageAudioFormat();

    /** Lets go of the stream unread. */
    juce::AudioFormatReader* createReaderFor (juce::InputStream* stream, bool deleteStreamIfOpeningFails) override;

    static juce::AudioFormatReader* createImageReader (double seconds);
};

} // namespace ombra
