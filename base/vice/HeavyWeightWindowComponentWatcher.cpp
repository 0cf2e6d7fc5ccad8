#include "base/vice/HeavyWeightWindowComponentWatcher.h"

namespace vice
{

HeavyWeightWindowComponent::HeavyWeightWindowComponentWatcher::HeavyWeightWindowComponentWatcher (HeavyWeightWindowComponent& ownerComponent)
    : juce::ComponentMovementWatcher (&ownerComponent), owner (ownerComponent)
{
}

void HeavyWeightWindowComponent::HeavyWeightWindowComponentWatcher::componentMovedOrResized (bool, bool)
{
    owner.updateNativeWindowPosition();
}

void HeavyWeightWindowComponent::HeavyWeightWindowComponentWatcher::componentPeerChanged()
{
    // The next paint, which only comes once the new peer exists, moves the window there.
    owner.needsReparenting = true;
    owner.repaint();
}

void HeavyWeightWindowComponent::HeavyWeightWindowComponentWatcher::componentVisibilityChanged()
{
    owner.showNativeWindow (owner.isShowing());
    owner.notifyVisibilityChanged();
}

} // namespace vice
