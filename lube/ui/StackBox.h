#pragma once

#include "lube/ui/ComponentBox.h"

namespace lube
{

/** Every child fills the whole box; they overlap in z-order. */
class StackBox : public ComponentBox
{
public:
    StackBox() : ComponentBox (0.0f) {}

    void paintPlaceholder (juce::Graphics&) override {}

    void layout() override
    {
        for (auto* child : getChildren())
            child->setBounds (getLocalBounds());
    }
};

} // namespace lube
