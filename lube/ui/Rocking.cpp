/*
 * Holds a two-way layout state and lays the component out again when it changes. Changes by hand,
 * by opposition and by following the size all go through setRock, which ignores an unchanged
 * value. The component listener is registered only in automatic mode, and the destructor removes
 * it.
 */
#include "lube/ui/Rocking.h"

namespace lube
{

Rocking::~Rocking()
{
    if (automatic)
        if (auto* component = getComponent())
            component->removeComponentListener (this);
}

void Rocking::setRock (int newRock)
{
    if (newRock == rock)
        return;

    rock = newRock;
    rockChanged (rock);
}

void Rocking::setAutomatic (bool shouldFollow)
{
    if (shouldFollow == automatic)
        return;

    automatic = shouldFollow;
    auto* component = getComponent();

    if (automatic)
    {
        // The listener hears only later resizes, so the present shape is taken here.
        setRock (computeRock());

        if (component != nullptr)
            component->addComponentListener (this);
    }
    else if (component != nullptr)
    {
        component->removeComponentListener (this);
    }
}

void Rocking::setInverted()
{
    if (inverted)
        return;

    inverted = true;
    // The number stays the same but isVertical and isReversed now answer differently, so a new
    // layout is needed.
    rockChanged (rock);
}

void Rocking::opposeRock (Rocking& other)
{
    other.setRock (rock == 0 ? 1 : 0);
}

void Rocking::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (wasResized && automatic)
        setRock (computeRock());
}

int Rocking::computeRock()
{
    auto* component = getComponent();

    if (component == nullptr)
        return 0;

    // Float division copes with a height of zero: 100 by 0 is infinite and counts as wide, 0 by 0
    // is NaN and does not.
    const bool wide = (float) component->getWidth() / (float) component->getHeight() > 1.0f;
    // 200 by 100 gives 1, or 0 when inverted; 100 by 200 gives 0, or 1 when inverted.
    return wide == ! inverted ? 1 : 0;
}

void Rocking::rockChanged (int)
{
    if (auto* component = getComponent())
        component->resized();
}

} // namespace lube
