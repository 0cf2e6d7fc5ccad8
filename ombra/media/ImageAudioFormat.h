#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace ombra
{

/** Pictures on pads: read as a short stretch of stereo silence. */
class ImageAudioFormat : public juce::AudioFormat
{
public:
    ImageAudioFormat();

    juce::Array<int> getPossibleSampleRates() override { return { 22050, 32000, 44100, 48000 }; }
    juce::Array<int> getPossibleBitDepths() override { return { 16, 24, 32 }; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    bool isCompressed() override { return true; }

    /** Lets go of the stream unread. */
    juce::AudioFormatReader* createReaderFor (juce::InputStream* stream, bool deleteStreamIfOpeningFails) override;
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                              const juce::StringPairArray&, int) override
    {
        return nullptr;
    }

    static juce::AudioFormatReader* createImageReader (double seconds);
};

} // namespace ombra
