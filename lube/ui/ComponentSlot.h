#pragma once

#include "lube/ui/ComponentBox.h"

namespace lube
{

/** A named box that holds one component, its content, which it owns and fills itself with.
    Other code places, takes and swaps components by the slot's name. */
class ComponentSlot : public ComponentBox
{
public:
    explicit ComponentSlot (const juce::String& name);

    /** Deletes the previous content and shows the new one (null for none); nothing when the
        component already is the content. */
    void setContent (juce::Component* component);

    /** Removes the content and hands it to the caller; null when empty. */
    juce::Component* releaseContent();

    void paintPlaceholder (juce::Graphics& g) override;
    void layout() override;
    int getMaxChildren() const override { return 1; }
    void paint (juce::Graphics& g) override;
};

} // namespace lube
