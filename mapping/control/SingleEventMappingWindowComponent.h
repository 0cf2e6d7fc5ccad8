#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace control
{

/** The body of a single-event learn window: preset selector, options, device label and chooser
    (hidden until a window shows them), name label and editor, in that child order. */
class SingleEventMappingWindowComponent : public juce::Component
{
public:
    SingleEventMappingWindowComponent (juce::Component& presetSelector, juce::Component& options, juce::Component& deviceLabel,
                                       juce::Component& deviceChooser, juce::Component& nameLabel, juce::Component& nameEditor);

    void resized() override;
};

} // namespace control
