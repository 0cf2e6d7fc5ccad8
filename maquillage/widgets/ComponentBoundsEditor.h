#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

class DeveloperComponents;

/** The component inspector's x, y, w, h rows: they show the bounds of the component being
    edited (relative to its parent), and an edit of any row moves or resizes that component. A
    row that does not read as a number counts as 0; sizes below 0 count as 0. Message thread only. */
class ComponentBoundsEditor : public juce::Component, private juce::Value::Listener
{
public:
    explicit ComponentBoundsEditor (DeveloperComponents& inspector);
    ~ComponentBoundsEditor() override;

    /** Shows the component's bounds; edits go to it from now on. */
    void edit (juce::Component& component);

    /** "x, y, w, h" as the rows hold them. */
    juce::String getBoundsText() const;

    /** The row's value: "x", "y", "w" or "h". */
    juce::Value& getValue (const juce::String& row);

    juce::PropertyPanel& getPanel() noexcept { return panel; }

    // juce::Component
    void resized() override;

private:
    void valueChanged (juce::Value& value) override;

    DeveloperComponents& inspector;
    juce::Value x, y, w, h;
    juce::Component::SafePointer<juce::Component> edited;
    juce::PropertyPanel panel;

    JUCE_DECLARE_NON_COPYABLE (ComponentBoundsEditor)
};

} // namespace maquillage
