#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace ombra
{

/** Silence, standing in where a source slot must never be null. Stateless; use the one instance. */
class SilentAudioSource : public juce::AudioSource
{
public:
    void prepareToPlay (int, double) override {}
    void releaseResources() override {}
    /** Any thread. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override { info.clearActiveBufferRegion(); }
};

/** The one instance, alive for the whole run. */
inline SilentAudioSource& getSilentAudioSource()
{
    static SilentAudioSource instance;
    return instance;
}

} // namespace ombra
