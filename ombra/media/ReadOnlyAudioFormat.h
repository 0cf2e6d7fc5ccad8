#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace ombra
{

/** What the program's decode-only formats share: the usual rates, stereo and mono, compressed, and no
    writer. */
class ReadOnlyAudioFormat : public juce::AudioFormat
{
public:
    ReadOnlyAudioFormat (const juce::String& name, const juce::StringArray& extensions, juce::Array<int> bitDepthsToReport)
        : juce::AudioFormat (name, extensions), bitDepths (std::move (bitDepthsToReport))
    {
    }

    juce::Array<int> getPossibleSampleRates() override { return { 22050, 32000, 44100, 48000 }; }
    juce::Array<int> getPossibleBitDepths() override { return bitDepths; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    bool isCompressed() override { return true; }

    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                              const juce::StringPairArray&, int) override
    {
        return nullptr;
    }

protected:
    /** Returns the reader when it opened; otherwise keeps its error text as the last opening error and,
        unless the stream is to be deleted, leaves the stream to the caller. */
    template <typename Reader>
    static juce::AudioFormatReader* handOver (std::unique_ptr<Reader> reader, bool opened,
                                              bool deleteStreamIfOpeningFails, juce::String& lastOpeningError)
    {
        if (opened)
        {
            lastOpeningError = {};
            return reader.release();
        }

        lastOpeningError = reader->getErrorText();

        if (! deleteStreamIfOpeningFails)
            reader->input = nullptr;

        return nullptr;
    }

private:
    const juce::Array<int> bitDepths;
};

} // namespace ombra
