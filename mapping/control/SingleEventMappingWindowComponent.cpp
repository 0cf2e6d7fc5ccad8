#include "mapping/control/SingleEventMappingWindowComponent.h"

namespace control
{

SingleEventMappingWindowComponent::SingleEventMappingWindowComponent (juce::Component& presetSelector, juce::Component& options,
                                                                      juce::Component& deviceLabel, juce::Component& deviceChooser,
                                                                      juce::Component& nameLabel, juce::Component& nameEditor)
{
    addAndMakeVisible (presetSelector);
    addAndMakeVisible (options);
    addChildComponent (deviceLabel);
    addChildComponent (deviceChooser);
    addAndMakeVisible (nameLabel);
    addAndMakeVisible (nameEditor);
    setSize (450, 450);
}

void SingleEventMappingWindowComponent::resized()
{
    const auto w = getWidth();
    getChildComponent (0)->setBounds (0, 0, w, 150);
    getChildComponent (1)->setBounds (0, 160, w, 220);
    getChildComponent (4)->setBounds (0, 390, w, 20);
    getChildComponent (5)->setBounds (0, 410, w, 20);
}

} // namespace control
