/*
 * Arranges components that it is handed and does not own. Positions and heights are fixed; only
 * the widths of the event table, the options and the name rows follow the width of the body.
 */
#include "midi/editors/MidiLiveSequenceMappingWindowComponent.h"

namespace midi
{

MidiLiveSequenceMappingWindowComponent::MidiLiveSequenceMappingWindowComponent (juce::Component& selector, juce::Component& table,
                                                                                juce::Component& optionsView, juce::Component& deviceLabel,
                                                                                juce::Component& deviceChooser, juce::Component& label,
                                                                                juce::Component& editor)
    : presetSelector (selector), sequence (table), options (optionsView), nameLabel (label), nameEditor (editor)
{
    addAndMakeVisible (presetSelector);
    addAndMakeVisible (sequence);
    addAndMakeVisible (options);
    // Added as hidden children and not kept as members, so resized has no hold on them.
    addChildComponent (deviceLabel);
    addChildComponent (deviceChooser);
    addAndMakeVisible (nameLabel);
    addAndMakeVisible (nameEditor);
    setSize (620, 500);
}

void MidiLiveSequenceMappingWindowComponent::resized()
{
    const auto width = getWidth();
    presetSelector.setBounds (0, 0, 260, 200);
    // The table starts 20 pixels right of the list, which ends at 260; at a width of 620 it gets
    // 340.
    sequence.setBounds (280, 0, width - 280, 200);
    options.setBounds (0, 210, width, 220);
    nameLabel.setBounds (0, 440, width, 20);
    nameEditor.setBounds (0, 470, width, 20);
}

} // namespace midi
