/*
 * Keeps the row's colour and its default, and sends edits and resets alike through setColour,
 * which stores the colour, refreshes the swatch and sends the change message. The swatch reads
 * from and writes to the row.
 */
#include "maquillage/widgets/ColourPropertyComponent.h"

namespace maquillage
{

ColourPropertyComponent::ColourPropEditorComponent::ColourPropEditorComponent (ColourPropertyComponent& owner, bool canResetToDefault)
    : ColourEditorComponent (canResetToDefault), row (owner)
{
}

// colour is declared before defaultColour, so it is already set when an empty default text copies
// it.
ColourPropertyComponent::ColourPropertyComponent (const juce::String& name, bool canResetToDefault, const juce::String& valueText,
                                                  const juce::String& defaultText)
    : juce::PropertyComponent (name, 25), colour (colourFromText (valueText)),
      defaultColour (defaultText.isEmpty() ? colour : colourFromText (defaultText)), editor (*this, canResetToDefault)
{
    addAndMakeVisible (editor);
    refresh();
    sendChangeMessage();
}

juce::Colour ColourPropertyComponent::colourFromText (const juce::String& text)
{
    const auto read = juce::Colour::fromString (text);
    // Six digits leave the alpha at 0: "ff0000" reads as 0x00ff0000 and becomes 0xffff0000.
    return text.length() == 6 ? read.withAlpha (1.0f) : read;
}

void ColourPropertyComponent::refresh()
{
    editor.refresh();
}

void ColourPropertyComponent::setColour (juce::Colour newColour)
{
    colour = newColour;
    refresh();
    sendChangeMessage();
}

} // namespace maquillage
