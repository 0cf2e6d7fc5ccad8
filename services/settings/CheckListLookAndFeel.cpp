/*
 * Draws a check-list toggle in two parts whose sizes follow from the row height: the text, then a
 * tick box placed by the static geometry methods and painted by the owner's look-and-feel.
 */
#include "services/settings/CheckListLookAndFeel.h"

namespace settings
{

CheckListLookAndFeel::CheckListLookAndFeel (juce::Component& o) : owner (o)
{
}

float CheckListLookAndFeel::getFontHeight (int rowHeight)
{
    return juce::jmin (15.0f, (float) rowHeight * 0.75f);
}

juce::Rectangle<float> CheckListLookAndFeel::getTickBoxArea (int rowWidth, int rowHeight)
{
    // In a row of 200 by 20 the font height is 15, so the box is 16.5 square at x 179.5, y 1.75.
    const float size = getFontHeight (rowHeight) * 1.1f;
    return { (float) rowWidth - size - 4.0f, ((float) rowHeight - size) * 0.5f, size, size };
}

void CheckListLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                             bool highlighted, bool down)
{
    const int width = button.getWidth();
    const int height = button.getHeight();

    g.setFont (getFontHeight (height));
    g.setColour (button.findColour (juce::ToggleButton::textColourId)
                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    g.drawFittedText (button.getButtonText(), 4, 0, width - 6, height, juce::Justification::centredLeft, 10);

    const auto box = getTickBoxArea (width, height);
    // Looked up at each draw, so a new look-and-feel on the owner shows at the next repaint.
    owner.getLookAndFeel().drawTickBox (g, button, box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                                        button.getToggleState(), button.isEnabled(), highlighted, down);
}

} // namespace settings
