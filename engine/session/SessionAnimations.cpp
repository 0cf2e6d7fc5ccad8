/*
 * Plays one light show at a time from a timer: starting picks and rewinds a show, each tick
 * advances it, and the tick that shows the last step also stops it and has the grid refresh its
 * pads.
 */
#include "engine/session/SessionAnimations.h"

#include "engine/session/SessionAnimationTopBottom.h"
#include "engine/session/SessionAnimationTopBottomTop.h"
#include "engine/session/SessionAnimationTopleftBottomright.h"

namespace marlowfen_engine
{

SessionAnimations::SessionAnimations (AnimationGrid& g) : grid (g)
{
    animations.push_back (std::make_unique<SessionAnimationTopBottom> (grid));
    animations.push_back (std::make_unique<SessionAnimationTopBottomTop> (grid));
    animations.push_back (std::make_unique<SessionAnimationTopleftBottomright> (grid));
}

SessionAnimations::~SessionAnimations()
{
    // Stops the ticks before the members that timerCallback uses are destroyed.
    stopTimer();
}

SessionAnimation* SessionAnimations::getAnimation (int index) const
{
    return juce::isPositiveAndBelow (index, (int) animations.size()) ? animations[(std::size_t) index].get() : nullptr;
}

void SessionAnimations::startRandomAnimation()
{
    startAnimation (random.nextInt ((int) animations.size()));
}

void SessionAnimations::startAnimation (int index)
{
    auto* animation = getAnimation (index);
    if (animation == nullptr)
        return;

    // A show cut short here gets no finished call; the new one's first step darkens its pads.
    stopTimer();
    current = index;
    animation->reset();
    startTimer (animation->getStepIntervalMs());
}

void SessionAnimations::stopAnimation()
{
    stopTimer();
    // Clearing current in the same step makes a repeated stop do nothing.
    if (auto* animation = getAnimation (std::exchange (current, -1)))
    {
        animation->finished();
        grid.refreshPads();
    }
}

void SessionAnimations::timerCallback()
{
    if (auto* animation = getAnimation (current); animation == nullptr || ! animation->advance())
        stopAnimation();
}

} // namespace marlowfen_engine
