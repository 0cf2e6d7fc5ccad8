#pragma once

#include "ombra/warp/LiveInstances.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace ombra
{

/** A pass-through node whose source can be exchanged while playing: the switch takes effect at
    the start of the next block, on the audio thread. It never renders null: the shared silent
    source stands in. It remembers the block size and rate it was prepared with, so that a new
    source can be prepared the same way before it is handed over. */
class AudioSourceConnector : public juce::AudioSource
{
public:
    AudioSourceConnector();

    /** Null stands for silence; with prepare, a prepared connector prepares the new source. */
    void setSource (juce::AudioSource* source, bool prepare);

    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override;
    /** Audio thread. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    /** The largest block the connector was prepared for since it was last released. */
    int getBlockSize() const noexcept { return blockSize; }
    /** 0 while not prepared. */
    double getPreparedRate() const noexcept { return preparedRate; }

private:
    juce::AudioSource* current;
    juce::AudioSource* next = nullptr;
    int blockSize = 0;
    double preparedRate = 0.0;
    LiveInstances<AudioSourceConnector> live;
};

} // namespace ombra
