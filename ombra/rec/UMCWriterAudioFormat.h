#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace media
{

/** What the AAC and MP3 writing formats share: they only write, through a media::UMCWriter, with
    the bit rate taken from the chosen quality option ("128 kbps" gives 128000). */
class UMCWriterAudioFormat : public juce::AudioFormat
{
public:
    juce::Array<int> getPossibleSampleRates() override { return sampleRates; }
    juce::Array<int> getPossibleBitDepths() override { return bitDepths; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    bool isCompressed() override { return true; }
    juce::StringArray getQualityOptions() override { return qualityOptions; }

    juce::AudioFormatReader* createReaderFor (juce::InputStream*, bool) override { return nullptr; }

    /** Null when the encoder refuses the settings; the stream then stays the caller's. */
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream* stream, double sampleRate, unsigned int numChannels,
                                              int bitsPerSample, const juce::StringPairArray& metadata,
                                              int qualityOptionIndex) override;
    using juce::AudioFormat::createWriterFor;

    /** The leading number of the option times 1000; 0 for an index outside the list. */
    int getBitRateForQuality (int qualityOptionIndex) const;

protected:
    UMCWriterAudioFormat (const juce::String& name, const juce::StringArray& extensions, juce::Array<int> sampleRates,
                          juce::Array<int> bitDepths, juce::StringArray qualityOptions);

private:
    const juce::Array<int> sampleRates, bitDepths;
    const juce::StringArray qualityOptions;
};

} // namespace media
