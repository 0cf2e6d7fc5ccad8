#pragma once

#include "engine/session/SessionAnimation.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace marlowfen_engine
{

/** The session's light shows: top to bottom, top to bottom and back, top-left to bottom-right, in this
    order. One picked at random plays on a timer at its step interval; at its end (or when stopped)
    every pad shows its real state again. Message thread. */
class SessionAnimations : private juce::Timer
{
public:
    explicit SessionAnimations (AnimationGrid& grid);
    ~SessionAnimations() override;

    /** Stops the one playing, if any, and plays one picked at random. */
    void startRandomAnimation();
    /** Plays the animation at the index from its start. */
    void startAnimation (int index);
    void stopAnimation();

    bool isPlaying() const noexcept { return current >= 0; }
    int getCurrentAnimation() const noexcept { return current; }
    int getNumAnimations() const noexcept { return (int) animations.size(); }
    SessionAnimation* getAnimation (int index) const;
    /** Repeatable choices for tests. */
    void setRandomSeed (juce::int64 seed) { random.setSeed (seed); }

private:
    AnimationGrid& grid;
    std::vector<std::unique_ptr<SessionAnimation>> animations;
    juce::Random random { juce::Time::currentTimeMillis() };
    int current = -1;

    void timerCallback() override;
};

} // namespace marlowfen_engine
