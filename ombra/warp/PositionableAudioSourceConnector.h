#pragma once

#include "ombra/warp/AudioSourceConnector.h"

namespace ombra
{

/** An AudioSourceConnector for positionable sources: positions and length are the current
    source's; the shared silent positionable source stands in for none. */
class PositionableAudioSourceConnector : public juce::PositionableAudioSource
{
public:
    PositionableAudioSourceConnector();
    ~PositionableAudioSourceConnector() override;

    /** A different source starts at position 0; null stands for silence. */
    void setSource (juce::PositionableAudioSource* source, bool prepare);

    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override { connector.prepareToPlay (samplesPerBlockExpected, sampleRate); }
    void releaseResources() override { connector.releaseResources(); }
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override { connector.getNextAudioBlock (info); }
    void setNextReadPosition (juce::int64 position) override { source->setNextReadPosition (position); }
    juce::int64 getNextReadPosition() const override { return source->getNextReadPosition(); }
    juce::int64 getTotalLength() const override { return source->getTotalLength(); }
    bool isLooping() const override { return source->isLooping(); }

    const AudioSourceConnector& getConnector() const noexcept { return connector; }

private:
    juce::PositionableAudioSource* source;
    AudioSourceConnector connector;
    LiveInstances<PositionableAudioSourceConnector> live;
};

} // namespace ombra
