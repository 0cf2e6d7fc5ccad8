#include "remote_media/AccentLookAndFeel.h"

namespace remote_media
{

AccentLookAndFeel::AccentLookAndFeel (juce::Colour accent, juce::Colour second)
{
    const juce::Colour text (28, 28, 28), light (230, 230, 230), line (0xffeaeaea), white (0xffffffff), black (0xff000000);

    setColour (juce::TextButton::buttonColourId, juce::Colour (0xff555555));
    setColour (juce::TextButton::textColourOnId, light);
    setColour (juce::TextButton::textColourOffId, light);
    setColour (juce::TextEditor::backgroundColourId, white);
    setColour (juce::TextEditor::textColourId, text);
    setColour (juce::TextEditor::highlightColourId, second);
    setColour (juce::TextEditor::highlightedTextColourId, black);
    setColour (juce::TextEditor::outlineColourId, line);
    setColour (juce::TextEditor::focusedOutlineColourId, accent);
    setColour (juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
    setColour (juce::CaretComponent::caretColourId, black);
    setColour (juce::Label::textColourId, text);
    setColour (juce::ComboBox::buttonColourId, line);
    setColour (juce::ComboBox::outlineColourId, line);
    setColour (juce::ComboBox::textColourId, text);
    setColour (juce::ComboBox::backgroundColourId, white);
    setColour (juce::ComboBox::arrowColourId, text);
    setColour (juce::ResizableWindow::backgroundColourId, juce::Colour (0xfff7f7f7));
    setColour (juce::ProgressBar::backgroundColourId, white);
    setColour (juce::ProgressBar::foregroundColourId, second);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, second);
    setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0xfff7f7f7));
    setColour (juce::TooltipWindow::textColourId, second);
    setColour (juce::TooltipWindow::outlineColourId, line);
}

StrongAccentLookAndFeel::StrongAccentLookAndFeel (juce::Colour accent, juce::Colour second)
    : AccentLookAndFeel (accent, second)
{
    setColour (juce::TextButton::buttonColourId, accent);
    setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    setColour (juce::TextEditor::focusedOutlineColourId, second);
}

void AccentLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                              bool isMouseOverButton, bool isButtonDown)
{
    auto colour = isButtonDown ? backgroundColour.contrasting (0.2f)
                : isMouseOverButton ? backgroundColour.contrasting (0.1f) : backgroundColour;
    g.setColour (colour.withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) button.getWidth(), (float) button.getHeight(), 5.0f);

    if (button.hasKeyboardFocus (true))
    {
        g.setColour (findColour (juce::TextEditor::focusedOutlineColourId));
        g.drawRoundedRectangle (1.0f, 1.0f, (float) button.getWidth() - 2.0f, (float) button.getHeight() - 2.0f, 5.0f, 2.0f);
    }
}

juce::Point<int> AccentLookAndFeel::textIndents (int width, int height, int fontHeight, bool connectedLeft, bool connectedRight)
{
    auto cornerSize = juce::jmin (width, height) / 2;
    return { juce::jmin (fontHeight, 2 + cornerSize / (connectedLeft ? 4 : 2)),
             juce::jmin (fontHeight, 2 + cornerSize / (connectedRight ? 4 : 2)) };
}

void AccentLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool isButtonDown)
{
    auto colour = button.findColour (isButtonDown ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    g.setColour (colour.withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    auto fontHeight = juce::roundToInt (g.getCurrentFont().getHeight() * 0.8f);
    auto indents = textIndents (button.getWidth(), button.getHeight(), fontHeight,
                                button.isConnectedOnLeft(), button.isConnectedOnRight());
    g.setFont (juce::Font (14.0f));
    g.drawFittedText (button.getButtonText(), indents.x, 3, button.getWidth() - indents.x - indents.y, button.getHeight() - 6,
                      juce::Justification::centred, 2, 0.0f);
}

void AccentLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isMouseOverButton, bool isButtonDown)
{
    auto c = button.getHeight();
    auto text = findColour (juce::Label::textColourId);

    if (isMouseOverButton)
    {
        g.setColour (text.withAlpha ((juce::uint8) 64));
        g.fillRect (0, 0, c, c);
    }

    g.setColour (text);
    g.drawRect (0, 0, c, c, 1);

    if (button.getToggleState() || (isButtonDown && ! button.getClickingTogglesState()))
        g.fillRect (2, 2, c - 4, c - 4);

    if (button.getButtonText().isNotEmpty())
    {
        g.setFont (12.0f);
        g.drawFittedText (button.getButtonText(), c + 3, 0, button.getWidth() - c - 4, button.getHeight(),
                          juce::Justification::centredLeft, 1, 1.0f);
    }
}

void AccentLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.6f));
    g.drawRect (0, 0, width, height, 1);
}

void AccentLookAndFeel::drawStripes (juce::Graphics& g, int width, int height, juce::Colour foreground)
{
    auto stripeWidth = height * 2;

    if (width <= 0 || height <= 0 || stripeWidth <= 0)
        return;

    auto position = (int) (juce::Time::getMillisecondCounter() / 15) % stripeWidth;
    juce::Path stripes;

    for (auto x = (float) -position; x < (float) (width + stripeWidth); x += (float) stripeWidth)
        stripes.addQuadrilateral (x, 0.0f, x + (float) stripeWidth * 0.5f, 0.0f,
                                  x, (float) height, x - (float) stripeWidth * 0.5f, (float) height);

    juce::Image tile (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics tileGraphics (tile);
        tileGraphics.setColour (foreground);
        tileGraphics.fillRect (1, 1, width - 2, height - 2);
    }

    g.setTiledImageFill (tile, 0, 0, 0.85f);
    g.fillPath (stripes);
}

void AccentLookAndFeel::drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height, double progress,
                                         const juce::String& textToShow)
{
    g.fillAll (bar.findColour (juce::ProgressBar::backgroundColourId));
    auto foreground = bar.findColour (juce::ProgressBar::foregroundColourId);

    if (progress >= 0.0 && progress < 1.0)
    {
        g.setColour (foreground);
        g.fillRect (1, 1, (int) ((width - 2) * progress), height - 2);
    }
    else
    {
        drawStripes (g, width, height, foreground);
    }

    if (textToShow.isNotEmpty())
    {
        g.setColour (findColour (juce::Label::textColourId));
        g.setFont ((float) height * 0.6f);
        g.drawText (textToShow, 0, 0, width, height, juce::Justification::centred, false);
    }
}

} // namespace remote_media
