#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace ombra
{

/** A positionable source that can also play backwards: every stage of a clip's sound implements it.

    While reversed, the read position is the end of the next block: a block of n samples holds the
    source samples [position - n, position) in reverse order (the sample just below the position
    first) and leaves the position at position - n. Forwards, a block holds [position, position + n)
    and the position grows by n. Positions are whole samples in the source's own rate. */
class ReversibleAudioSource : public juce::PositionableAudioSource
{
public:
    virtual bool isReversed() const = 0;
    virtual void setReversed (bool shouldBeReversed) = 0;
};

} // namespace ombra
