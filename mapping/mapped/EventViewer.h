#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mapped
{

/** The command viewer's text: white on black, read-only, wrapped lines. */
class EventViewer : public juce::TextEditor
{
public:
    EventViewer()
    {
        setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff000000));
        setColour (juce::TextEditor::textColourId, juce::Colour (0xffffffff));
        setReadOnly (true);
        setMultiLine (true, true);
    }
};

} // namespace mapped
