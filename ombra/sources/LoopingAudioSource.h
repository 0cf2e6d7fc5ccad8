#pragma once

#include "ombra/sources/RegionFader.h"
#include "ombra/sources/ReversibleAudioSource.h"

namespace ombra
{

/** Wraps play at the loop points in the current direction, fading out to silence before each jump and
    in from silence after it. Play enters the loop when the switch is on and the position is within one
    block of it; once in, it keeps wrapping until the next seek, even after the switch goes off. */
class LoopingAudioSource : public ReversibleAudioSource
{
public:
    static constexpr int fadeLength = 220;

    LoopingAudioSource (ReversibleAudioSource* source, bool ownsSource);
    ~LoopingAudioSource() override;

    void setSource (ReversibleAudioSource* newSource, bool ownsNewSource);

    /** The loop setters and switches are plain requests that the audio thread sees at its next block. */
    void setLoopStart (juce::int64 position) noexcept { loopStart = position; }
    void setLoopEnd (juce::int64 position) noexcept { loopEnd = position; }
    void startLooping();
    void stopLooping();
    /** The pass read next comes in on the loop's fade-in, even when the loop was switched on just
        now: an owner's start from the loop's start then sounds as every later start from there does. */
    void fadeInNextPass() noexcept { justStarted = false; }
    /** +1 at every forward wrap, -1 at every backward one, since the switch last changed. */
    juce::int64 getLoopCount() const noexcept { return loopCount; }
    /** Takes the other's loop switch and the pass it is on, so that from the other's position it
        wraps and fades as the other would: a source of the same sound takes the other's place in play.
        Call after positioning, which leaves the loop. Audio thread. */
    void continueFrom (const LoopingAudioSource& other) noexcept;

    void prepareToPlay (int blockSize, double rate) override;
    void releaseResources() override;
    /** Audio thread. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;
    void setNextReadPosition (juce::int64 position) override;
    juce::int64 getNextReadPosition() const override;
    juce::int64 getTotalLength() const override;
    bool isLooping() const override;
    bool isReversed() const override;
    void setReversed (bool shouldBeReversed) override;

    static inline std::atomic<int> liveInstances { 0 };

private:
    void deleteOwnedSource();
    bool entersLoop (juce::int64 c, juce::int64 d, juce::int64 e, int n, bool reversed) const;
    juce::int64 foldIntoLoop (juce::int64 c, juce::int64 d, juce::int64 e, int n, bool reversed, bool wasInLoop);
    void renderPiece (const juce::AudioSourceChannelInfo& info, int offset, int count, juce::int64 position);

    ReversibleAudioSource* source = nullptr;
    bool ownsSource = false;
    std::atomic<bool> looping { false };
    bool inLoop = false;
    std::atomic<juce::int64> loopStart { 0 }, loopEnd { 0 };
    std::atomic<juce::int64> loopCount { 0 };
    std::atomic<bool> justStarted { false };
    // Audio thread: whether play is still on the pass the loop was switched on in, and where it ended.
    bool unfadedPass = false;
    juce::int64 passEnd = -1;
    RegionFader fader { fadeLength };

    JUCE_DECLARE_NON_COPYABLE (LoopingAudioSource)
};

} // namespace ombra
