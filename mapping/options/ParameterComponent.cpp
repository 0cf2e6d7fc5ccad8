/*
 * Stacks a fixed 20 pixel editor under an optional 10 pixel label; whether there is a label is
 * settled once, at construction, and the layout follows from that.
 */
#include "mapping/options/ParameterComponent.h"

namespace mapping
{

ParameterComponent::ParameterComponent (std::unique_ptr<ParameterEditor> parameterEditor, const juce::String& labelText)
    : editor (std::move (parameterEditor))
{
    addAndMakeVisible (*editor);

    if (labelText.isEmpty())
        return;

    // The label's own words are not translated; only the colon is.
    label = std::make_unique<juce::Label> (labelText, labelText + juce::translate (":"));
    label->setJustificationType (juce::Justification::centred);
    label->setFont (juce::Font (10.0f, juce::Font::italic));
    addAndMakeVisible (*label);
}

void ParameterComponent::resized()
{
    if (label == nullptr)
    {
        editor->setBounds (2, 2, getWidth() - 4, 20);
        return;
    }

    const auto labelHeight = label->getText().isNotEmpty() ? 10 : 0;
    label->setBounds (2, 2, getWidth() - 4, labelHeight);
    // Under a label the editor starts at y = 10 + 4 = 14 and ends at 34, which just fits the 35
    // pixel row of a labelled editor.
    editor->setBounds (2, labelHeight + 4, getWidth() - 4, 20);
}

} // namespace mapping
