#include "mapping/options/ParameterToggleButton.h"

namespace mapping
{

ParameterToggleButton::ParameterToggleButton (const juce::String& name) : toggle (name)
{
    // The light grey of the option editors' frame: the window's look writes the name in black,
    // unseen on the dark options panel.
    toggle.setColour (juce::ToggleButton::textColourId, juce::Colour (211, 211, 211));
    setName (name);
    toggle.addListener (this);
    addAndMakeVisible (toggle);
}

ParameterToggleButton::~ParameterToggleButton()
{
    toggle.removeListener (this);
}

} // namespace mapping
