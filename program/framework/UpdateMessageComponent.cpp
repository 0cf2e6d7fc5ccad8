/*
 * Lays out title and description once, in the constructor, and takes the component's height from
 * the result. Painting only draws the stored layout, so new texts need a new component.
 */
#include "program/framework/UpdateMessageComponent.h"

#include "services/version/Version.h"

namespace program
{

UpdateMessageComponent::UpdateMessageComponent (const juce::String& versionText, const juce::String& description,
                                                const juce::Font& font, int width)
{
    const juce::Colour textColour (0xffd3d3d3);
    juce::AttributedString text;
    text.setJustification (juce::Justification::topLeft);
    text.setWordWrap (juce::AttributedString::byWord);
    text.append (makeTitle (versionText) + "\n\n", font.withHeight (font.getHeight() * 1.2f).boldened(), textColour);
    text.append (description, font, textColour);

    // At width 400 the text wraps at 392; the lower bound of 1 keeps a very narrow component from
    // a zero or negative wrap width.
    layout.createLayout (text, (float) juce::jmax (1, width - 8));
    // One font height stays free below the text: a layout 90.2 high with a font of 15 gives ceil
    // (105.2) = 106.
    setSize (width, (int) std::ceil (layout.getHeight() + font.getHeight()));
}

juce::String UpdateMessageComponent::makeTitle (const juce::String& versionText)
{
    Version version;

    // A text the service wrote in no version form is shown as it came.
    if (! Version::parse (versionText, version))
        return juce::translate ("%s update available").replace ("%s", versionText);

    // A release has no stage name to show.
    const auto shown = version.toString (version.getStageName (true).isNotEmpty(), false, true);
    return juce::translate ("%s update available").replace ("%s", shown);
}

void UpdateMessageComponent::paint (juce::Graphics& g)
{
    layout.draw (g, getLocalBounds().toFloat());
}

} // namespace program
