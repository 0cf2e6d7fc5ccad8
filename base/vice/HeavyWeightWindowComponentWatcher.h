#pragma once

#include "base/vice/HeavyWeightWindowComponent.h"

namespace vice
{

/** Follows the owner and its parents: moves, peer changes and visibility reach the native window. */
class HeavyWeightWindowComponent::HeavyWeightWindowComponentWatcher : public juce::ComponentMovementWatcher
{
public:
    explicit HeavyWeightWindowComponentWatcher (HeavyWeightWindowComponent& ownerComponent);

    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;

    void componentMovedOrResized (bool wasMoved, bool wasResized) override;
    void componentPeerChanged() override;
    void componentVisibilityChanged() override;

private:
    HeavyWeightWindowComponent& owner;

    JUCE_LEAK_DETECTOR (HeavyWeightWindowComponentWatcher)
};

} // namespace vice
