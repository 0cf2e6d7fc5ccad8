#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace ombra
{

/** Silence with no length and no position, standing in where a positionable source slot must never be
    null. Stateless; use the one instance. */
class SilentPositionableAudioSource : public juce::PositionableAudioSource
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
};

/** The one instance, alive for the whole run. */
inline SilentPositionableAudioSource& getSilentPositionableAudioSource()
{
    static SilentPositionableAudioSource instance;
    return instance;
}

} // namespace ombra
