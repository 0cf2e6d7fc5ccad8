#pragma once

#include "ombra/sources/ReversibleAudioSource.h"

namespace ombra
{

/** Makes a forward-only source reversible: backwards, it reads the block just below its position and
    reverses it in place, so that everything below it only ever reads forwards. */
class ReversibleAudioSourceAdapter : public ReversibleAudioSource
{
public:
    ReversibleAudioSourceAdapter (juce::PositionableAudioSource* source, bool ownsSource);
    ~ReversibleAudioSourceAdapter() override;

    /** Audio thread. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;
    void setNextReadPosition (juce::int64 newPosition) override;
    juce::int64 getNextReadPosition() const override { return position; }
    juce::int64 getTotalLength() const override { return source->getTotalLength(); }
    bool isLooping() const override { return source->isLooping(); }
    void prepareToPlay (int blockSize, double rate) override { source->prepareToPlay (blockSize, rate); }
    void releaseResources() override { source->releaseResources(); }

    bool isReversed() const override { return reversed; }
    /** The position stays: after turning back at p the next block goes back over what was just heard. */
    void setReversed (bool shouldBeReversed) override { reversed = shouldBeReversed; }

    static inline std::atomic<int> liveInstances { 0 };

private:
    std::atomic<bool> reversed { false };
    const bool ownsSource;
    juce::int64 position = 0;
    juce::PositionableAudioSource* const source;

    JUCE_DECLARE_NON_COPYABLE (ReversibleAudioSourceAdapter)
};

} // namespace ombra
