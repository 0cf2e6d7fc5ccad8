/*
 * Ties an object's lifetime to its place with the refresh manager, and supplies the default redraw
 * together with the mark that asks for one.
 */
#include "base/vice/Refreshable.h"

#include "base/vice/RefreshManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

Refreshable::Refreshable (const juce::String& refreshableName) : name (refreshableName)
{
    if (auto* manager = RefreshManager::getInstance())
        manager->registerRefreshable (this);
}

Refreshable::~Refreshable()
{
    // Never creates the manager: at shutdown it may be gone already.
    if (auto* manager = RefreshManager::getInstanceWithoutCreating())
        manager->unregisterRefreshable (this);
}

void Refreshable::refresh (double)
{
    if (auto* component = dynamic_cast<juce::Component*> (this))
        if (component->isShowing())
            component->repaint();
}

void Refreshable::setContinuous (bool shouldBeContinuous)
{
    continuous = shouldBeContinuous;

    // Only switching on asks for a refresh; switching off leaves a request that is already pending
    // in place.
    if (shouldBeContinuous)
        pending = true;
}

} // namespace vice
