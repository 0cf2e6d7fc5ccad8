#pragma once

#include "maquillage/layout/ComponentAdditionalBehaviour.h"

namespace maquillage
{

/** The widget of "empty" elements: shows nothing and takes no clicks; its element only holds
    space and children, and may show a tooltip (the "tooltipText" param). */
class StylableEmptyComponent : public juce::Component, public ComponentAdditionalBehaviour, public juce::SettableTooltipClient
{
public:
    StylableEmptyComponent() { setPaintingIsUnclipped (true); }

    juce::String getTagName() const override { return "empty"; }

    void initialise (const LayoutComponentStyle&, const juce::String&, SkinSource*, GuiActionManager*,
                     const juce::XmlElement* element) override
    {
        if (element == nullptr)
            return;

        for (auto* param : element->getChildWithTagNameIterator ("param"))
            if (param->getStringAttribute ("name") == "tooltipText" && param->hasAttribute ("value"))
                setTooltip (param->getStringAttribute ("value"));
    }
};

} // namespace maquillage
