#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <mutex>

namespace ombra
{

/** What the program's readers carry besides JUCE's fields: the read-block hint (samples the decoder
    produces at once, 0 when not given) and the text of the last decode error. */
class ReaderProperties
{
public:
    virtual ~ReaderProperties() = default;

    virtual int getReadBlockHint() const { return readBlockHint; }
    /** Empty while every read has succeeded. Any thread. */
    virtual juce::String getErrorText() const
    {
        const std::lock_guard<std::mutex> sl (errorLock);
        return errorText;
    }

    /** The hint of any reader: 0 for readers without these properties. */
    static int readBlockHintOf (const juce::AudioFormatReader* reader)
    {
        auto* p = dynamic_cast<const ReaderProperties*> (reader);
        return p != nullptr ? p->getReadBlockHint() : 0;
    }

    static juce::String errorTextOf (const juce::AudioFormatReader* reader)
    {
        auto* p = dynamic_cast<const ReaderProperties*> (reader);
        return p != nullptr ? p->getErrorText() : juce::String();
    }

protected:
    void setError (const juce::String& text)
    {
        const std::lock_guard<std::mutex> sl (errorLock);
        errorText = text;
    }

    int readBlockHint = 0;

private:
    mutable std::mutex errorLock;
    juce::String errorText;
};

} // namespace ombra
