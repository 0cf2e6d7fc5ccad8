#pragma once

#include "ombra/media/ReaderProperties.h"

namespace ombra
{

/** A reader over another reader, reporting the source's format properties (but no format name). */
template <typename Source>
class AudioFormatReaderDecorator : public juce::AudioFormatReader, public ReaderProperties
{
public:
    AudioFormatReaderDecorator (Source* sourceToUse, bool ownsSourceToUse)
        : juce::AudioFormatReader (nullptr, {}), ownsSource (ownsSourceToUse), source (sourceToUse)
    {
        sampleRate = source->sampleRate;
        bitsPerSample = source->bitsPerSample;
        lengthInSamples = source->lengthInSamples;
        numChannels = source->numChannels;
        usesFloatingPointData = source->usesFloatingPointData;
        metadataValues = source->metadataValues;
        readBlockHint = ReaderProperties::readBlockHintOf (source);
    }

    ~AudioFormatReaderDecorator() override
    {
        if (ownsSource)
            delete source;
    }

    Source* getSource() const noexcept { return source; }

    /** The error of this reader, else of its source. Any thread. */
    juce::String getErrorText() const override
    {
        const auto own = ReaderProperties::getErrorText();
        return own.isNotEmpty() ? own : ReaderProperties::errorTextOf (source);
    }

protected:
    const bool ownsSource;
    Source* const source;
};

} // namespace ombra
