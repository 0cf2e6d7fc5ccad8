/*
 * Turns a chosen quality option into a bit rate and hands it to UMCWriter with the format's name
 * and the stream's settings.
 */
#include "ombra/rec/UMCWriterAudioFormat.h"

#include "ombra/rec/UMCWriter.h"

// The FFmpeg headers are plain C without linkage guards: included bare, their functions would get
// C++ names and fail to link.
extern "C"
{
#include <libavutil/log.h>
}

namespace media
{

UMCWriterAudioFormat::UMCWriterAudioFormat (const juce::String& name, const juce::StringArray& extensions,
                                            juce::Array<int> rates, juce::Array<int> depths, juce::StringArray options)
    : juce::AudioFormat (name, extensions), sampleRates (std::move (rates)), bitDepths (std::move (depths)),
      qualityOptions (std::move (options))
{
    // Failures reach the recorder as write results, not as console output.
    av_log_set_level (AV_LOG_FATAL);
}

int UMCWriterAudioFormat::getBitRateForQuality (int qualityOptionIndex) const
{
    // An index outside the list yields an empty string from StringArray, which reads as 0, so no
    // range check is needed.
    return qualityOptions[qualityOptionIndex].getIntValue() * 1000;
}

juce::AudioFormatWriter* UMCWriterAudioFormat::createWriterFor (juce::OutputStream* stream, double sampleRate,
                                                                unsigned int numChannels, int bitsPerSample,
                                                                const juce::StringPairArray&, int qualityOptionIndex)
{
    // The metadata is ignored. The caller takes ownership of the raw pointer.
    return UMCWriter::create (getFormatName(), stream, sampleRate, (int) numChannels, bitsPerSample,
                              getBitRateForQuality (qualityOptionIndex))
        .release();
}

} // namespace media
