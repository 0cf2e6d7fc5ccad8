#pragma once

#include "engine/pads/PadAudioProcessor.h"

#include <atomic>

namespace marlowfen_engine
{

/** The session audio processor's share of the preview pad: the preview processor, started and stopped
    at the next block as the preview pad asks, rendered and added to the master. The grid's pads are
    not involved. setPlayState: any thread; prepareToPlay and releaseResources while no block runs;
    renderAdding: audio thread, no allocation. */
class PreviewPlayback
{
public:
    explicit PreviewPlayback (PadAudioProcessor& previewProcessor) : processor (previewProcessor) {}

    /** A later call before the next block replaces an earlier one. */
    void setPlayState (bool playing, bool freePlay) noexcept;

    void prepareToPlay (double sampleRate, int maximumBlockSize);
    void releaseResources();
    /** Starts (quantised unless the clock is bypassed or the play is free) or stops (keeping the position
        of a free play) as asked, then adds the processor's block (silence while it is stopped) to the master. */
    void renderAdding (juce::AudioBuffer<float>& master, juce::MidiBuffer& midi, bool clockBypassed) noexcept;

private:
    enum Request { none = 0, start = 1, stop = 2, freeFlag = 4 };

    PadAudioProcessor& processor;
    juce::AudioBuffer<float> scratch;
    std::atomic<int> pending { none };
};

} // namespace marlowfen_engine
