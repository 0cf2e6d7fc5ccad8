#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** Draws a thin border with a title in its top edge and places one child inside given insets.
    The framed child is the first child; the frame does not own it. */
class Frame : public juce::Component
{
public:
    Frame (juce::Component* child, const juce::String& title, juce::BorderSize<int> insets);

    const juce::String& getTitle() const noexcept { return title; }
    void setTitle (const juce::String& newTitle);

    /** Replaces the children (without deleting them) with this component, unless it is already the child. */
    void setContent (juce::Component* child);

    juce::BorderSize<int> getInsets() const noexcept { return insets; }
    void setInsets (juce::BorderSize<int> newInsets);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void adopt (juce::Component* child);

    juce::String title;
    juce::BorderSize<int> insets;

    JUCE_LEAK_DETECTOR (Frame)
};

} // namespace vice
