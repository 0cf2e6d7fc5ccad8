#pragma once

#include "ombra/sources/ReversibleAudioSource.h"
#include "ombra/warp/PositionableAudioSourceConnector.h"

namespace ombra
{

/** A PositionableAudioSourceConnector for reversible sources: a new source takes over the
    direction of the one it replaces; the shared silent reversible source stands in for none. */
class ReversibleAudioSourceConnector : public ReversibleAudioSource
{
public:
    ReversibleAudioSourceConnector();

    void setSource (ReversibleAudioSource* source, bool prepare);

    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override { connector.prepareToPlay (samplesPerBlockExpected, sampleRate); }
    void releaseResources() override { connector.releaseResources(); }
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override { connector.getNextAudioBlock (info); }
    void setNextReadPosition (juce::int64 position) override { connector.setNextReadPosition (position); }
    juce::int64 getNextReadPosition() const override { return connector.getNextReadPosition(); }
    juce::int64 getTotalLength() const override { return connector.getTotalLength(); }
    bool isLooping() const override { return connector.isLooping(); }
    bool isReversed() const override { return source->isReversed(); }
    void setReversed (bool shouldBeReversed) override { source->setReversed (shouldBeReversed); }

    /** The block size and rate the connector was last prepared with (0 when not prepared). */
    int getBlockSize() const noexcept { return connector.getConnector().getBlockSize(); }
    double getPreparedRate() const noexcept { return connector.getConnector().getPreparedRate(); }

private:
    bool reversed = false;
    ReversibleAudioSource* source;
    PositionableAudioSourceConnector connector;
    LiveInstances<ReversibleAudioSourceConnector> live;
};

} // namespace ombra
