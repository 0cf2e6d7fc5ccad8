#include "mapping/options/ParameterToggleButton.h"

namespace mapping
{

ParameterToggleButton::ParameterToggleButton (const juce::String& name) : toggle (name)
{
    setName (name);
    toggle.addListener (this);
    addAndMakeVisible (toggle);
}

ParameterToggleButton::~ParameterToggleButton()
{
    toggle.removeListener (this);
}

} // namespace mapping
