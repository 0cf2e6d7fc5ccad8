#pragma once

#include "maquillage/layout/ComponentAdditionalBehaviour.h"

namespace maquillage
{

/** The widget of "empty" elements: shows nothing and takes no clicks; its element only holds
    space and children. */
class StylableEmptyComponent : public juce::Component, public ComponentAdditionalBehaviour
{
public:
    juce::String getTagName() const override { return "empty"; }
};

} // namespace maquillage
