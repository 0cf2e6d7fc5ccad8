#pragma once

#include "ombra/sources/ReversibleAudioSource.h"

namespace ombra
{

/** Silence that never moves and never turns round, standing in where a reversible source slot must
    never be null. Stateless; use the one instance. */
class SilentReversibleAudioSource : public ReversibleAudioSource
{
public:
    void prepareToPlay (int, double) override {}
    void releaseResources() override {}
    /** Any thread. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override { info.clearActiveBufferRegion(); }
    void setNextReadPosition (juce::int64) override {}
    juce::int64 getNextReadPosition() const override { return 0; }
    juce::int64 getTotalLength() const override { return 0; }
    bool isLooping() const override { return false; }
    bool isReversed() const override { return false; }
    void setReversed (bool) override {}
};

/** The one instance, alive for the whole run. */
inline SilentReversibleAudioSource& getSilentReversibleAudioSource()
{
    static SilentReversibleAudioSource instance;
    return instance;
}

} // namespace ombra
