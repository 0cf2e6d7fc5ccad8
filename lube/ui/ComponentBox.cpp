#include "lube/ui/ComponentBox.h"

#include "lube/ui/ComponentSlot.h"

#include <climits>
#include <cmath>

namespace lube
{

ComponentBox::ComponentBox (float spacingToUse) : spacing (spacingToUse)
{
    setInterceptsMouseClicks (false, true);
}

ComponentBox::~ComponentBox()
{
    setAutomatic (false);
    setReference (nullptr);
    deleteAllChildren();
}

int ComponentBox::getMaxChildren() const
{
    return INT_MAX;
}

int ComponentBox::getMargin() const
{
    if (getWidth() == 0 || getHeight() == 0)
        return 0;

    return (int) std::lrint ((float) std::min (getWidth(), getHeight()) * spacing);
}

void ComponentBox::setSpacing (float newSpacing)
{
    if (newSpacing == spacing)
        return;

    spacing = newSpacing;
    layout();
}

juce::Component* ComponentBox::getContent() const
{
    return getNumChildComponents() > 0 ? getChildComponent (0) : nullptr;
}

ComponentSlot* ComponentBox::findSlot (const juce::String& name) const
{
    for (auto* child : getChildren())
        if (auto* slot = dynamic_cast<ComponentSlot*> (child); slot != nullptr && slot->getName() == name)
            return slot;

    for (auto* child : getChildren())
        if (auto* box = dynamic_cast<ComponentBox*> (child))
            if (auto* slot = box->findSlot (name))
                return slot;

    return nullptr;
}

juce::Component* ComponentBox::getComponentInSlot (const juce::String& name) const
{
    const auto* slot = findSlot (name);
    return slot != nullptr ? slot->getContent() : nullptr;
}

bool ComponentBox::placeInSlot (juce::Component* component, const juce::String& name)
{
    auto* slot = findSlot (name);

    if (slot == nullptr)
    {
        delete component;
        return false;
    }

    slot->setContent (component);
    return true;
}

juce::Component* ComponentBox::takeFromSlot (const juce::String& name)
{
    auto* slot = findSlot (name);
    return slot != nullptr ? slot->releaseContent() : nullptr;
}

bool ComponentBox::swapSlots (const juce::String& first, const juce::String& second)
{
    auto* firstSlot = findSlot (first);
    auto* secondSlot = findSlot (second);

    // Taking from a slot that is missing would leave its partner's content with nowhere to go.
    if (firstSlot == nullptr || secondSlot == nullptr)
        return false;

    if (firstSlot != secondSlot)
    {
        auto* firstContent = firstSlot->releaseContent();
        firstSlot->setContent (secondSlot->releaseContent());
        secondSlot->setContent (firstContent);
    }

    return true;
}

void ComponentBox::getSlotNames (juce::StringArray& names) const
{
    for (auto* child : getChildren())
    {
        auto* box = dynamic_cast<ComponentBox*> (child);

        if (box == nullptr)
            continue;

        if (dynamic_cast<ComponentBox*> (box->getContent()) != nullptr)
            box->getSlotNames (names);
        else if (box->getName().isNotEmpty())
            names.add (box->getName());
    }
}

void ComponentBox::childrenChanged()
{
    if (getWidth() > 0 && getHeight() > 0)
        layout();
}

void ComponentBox::rockChanged (int newRock)
{
    for (auto* child : getChildren())
        if (auto* rocking = dynamic_cast<Rocking*> (child))
            rocking->setRock (newRock);

    layout();
}

void ComponentBox::placeInRow (juce::Component& child, int pos, int size) const
{
    const auto m = getMargin();

    if (isVertical())
        child.setBounds (m, pos, getBreadth() - 2 * m, size);
    else
        child.setBounds (pos, m, size, getBreadth() - 2 * m);
}

void ComponentBox::layoutFlat()
{
    const auto n = getNumChildComponents();

    if (n == 0)
        return;

    const auto m = getMargin();
    const auto size = (getAlong() - (n + 1) * m) / n;
    auto pos = m;

    for (auto* child : getChildren())
    {
        placeInRow (*child, pos, size);
        pos += size + m;
    }
}

} // namespace lube
