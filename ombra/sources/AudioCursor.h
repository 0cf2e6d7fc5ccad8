#pragma once

#include <juce_core/juce_core.h>

namespace ombra
{

/** Follows the audible play position of a clip behind a delaying stage (a time-stretcher): it is
    advanced by the input samples that stage really consumed and answers with the source position
    reached. Deleted only through its implementation. */
class AudioCursor
{
public:
    /** The source position after n more input samples. Audio thread. */
    virtual juce::int64 advance (int sampleCount) = 0;
    virtual juce::int64 setPosition (juce::int64 position) = 0;
    /** Jumps to where play has reached. */
    virtual juce::int64 reset() = 0;
    virtual bool isEmpty() = 0;

protected:
    ~AudioCursor() = default;
};

} // namespace ombra
