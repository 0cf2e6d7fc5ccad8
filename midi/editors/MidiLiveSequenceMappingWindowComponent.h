#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace midi
{

/** The body of the sequence learn window, 620 × 500: the preset list top left, the event table
    beside it, the options below, then the name; the target device is never laid out. */
class MidiLiveSequenceMappingWindowComponent : public juce::Component
{
public:
    MidiLiveSequenceMappingWindowComponent (juce::Component& presetSelector, juce::Component& sequence, juce::Component& options,
                                            juce::Component& deviceLabel, juce::Component& deviceChooser, juce::Component& nameLabel,
                                            juce::Component& nameEditor);

    void resized() override;

private:
    juce::Component& presetSelector;
    juce::Component& sequence;
    juce::Component& options;
    juce::Component& nameLabel;
    juce::Component& nameEditor;
};

} // namespace midi
