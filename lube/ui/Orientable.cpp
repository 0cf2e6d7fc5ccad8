/*
 * Listens to a component and its reference, and derives the orientation from their horizontal
 * centres. Each change of orientation ends in a new layout.
 */
#include "lube/ui/Orientable.h"

namespace lube
{

Orientable::~Orientable()
{
    watch (false);
}

void Orientable::watch (bool shouldWatch)
{
    auto* component = getComponent();

    for (auto* c : { reference, component })
    {
        if (c == nullptr)
            continue;

        if (shouldWatch)
            c->addComponentListener (this);
        else
            c->removeComponentListener (this);
    }
}

void Orientable::setReference (juce::Component* newReference)
{
    if (newReference == reference)
        return;

    // Must run before the field changes, as watch() unregisters from whatever reference holds at
    // that moment.
    if (reference != nullptr)
        watch (false);

    reference = newReference;

    // Without a reference the last orientation stays.
    if (reference != nullptr)
    {
        watch (true);
        setOrientation (computeOrientation());
    }
}

void Orientable::setOrientation (int newOrientation)
{
    if (newOrientation == orientation)
        return;

    orientation = newOrientation;
    orientationChanged (orientation);
}

int Orientable::computeOrientation()
{
    auto* component = getComponent();

    if (component == nullptr || reference == nullptr)
        return orientation;

    // Screen coordinates make components with different parents comparable. Centres at 125 and 250
    // give 1; equal centres give 0.
    const auto centreOf = [] (juce::Component& c) { return c.getScreenX() + c.getWidth() / 2; };
    return centreOf (*component) < centreOf (*reference) ? 1 : 0;
}

void Orientable::orientationChanged (int)
{
    // The position overrides the value just set. It is assigned directly because setOrientation()
    // would call this method again.
    if (reference != nullptr)
        orientation = computeOrientation();

    if (auto* component = getComponent())
        component->resized();
}

} // namespace lube
