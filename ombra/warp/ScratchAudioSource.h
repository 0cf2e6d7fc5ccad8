#pragma once

#include "ombra/warp/ScratchMethod.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace ombra
{

/** Plays a source at any speed from 0 to 20 through the scratch resampler, moving between
    speeds on linear ramps, with a speed-dependent gain. It reads its main source, or its
    alternative source while told to. Audio thread, except construction. */
class ScratchAudioSource : public juce::AudioSource
{
public:
    ScratchAudioSource();
    ScratchAudioSource (juce::AudioSource* mainSource, bool ownsMain);
    ~ScratchAudioSource() override;

    /** Deletes an owned previous main source; the resampler starts afresh on the new one. */
    void setSource (juce::AudioSource* source, bool owns);
    /** The same for the alternative source, without touching the resampler. */
    void setAlternativeSource (juce::AudioSource* source, bool owns);
    void useAlternative (bool shouldUse) noexcept { alternativeInUse = shouldUse; }
    void reset() { method.reset(); }

    void setTargetSpeed (float speed) noexcept { method.setTargetSpeed (speed); }
    void setTargetSpeed (float speed, float ms) noexcept { method.setTargetSpeed (speed, ms); }
    void setDefaultRampTime (float ms) noexcept { method.setDefaultRampTime (ms); }
    float getDefaultRampTime() const noexcept { return method.getDefaultRampTime(); }
    float getCurrentSpeed() const noexcept { return method.getCurrentSpeed(); }
    void setSpeedGainFunction (int index) noexcept { method.setSpeedGainFunction (index); }
    /** Source frames travelled since last taken, then 0. */
    double takeMovedDistance() noexcept { return method.takeMovedDistance(); }

    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    /** Releases the main source only. */
    void releaseResources() override;
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

private:
    ScratchMethod method { 2 };
    std::vector<float> buffer;
    juce::AudioSource* mainSource = nullptr;
    bool ownsMain = false;
    juce::AudioSource* alternativeSource = nullptr;
    bool ownsAlternative = false;
    bool alternativeInUse = false;
    LiveInstances<ScratchAudioSource> live;

    static void replace (juce::AudioSource*& current, bool& owned, juce::AudioSource* source, bool owns);
};

} // namespace ombra
