/*
 * Builds the version label, the notices box and the switch's row, then places them from the fixed
 * text area given at construction. Only the version label follows the component's own size.
 */
#include "program/marlowfen/AboutComponent.h"

namespace marlowfen_program
{

AboutComponent::AboutComponent (juce::Rectangle<int> area, const Texts& texts, std::unique_ptr<juce::Component> anonymousSwitch)
    : textArea (area), anonymousDataSwitch (std::move (anonymousSwitch))
{
    versionLabel.setColour (juce::Label::textColourId, juce::Colour (0xff555555));
    versionLabel.setText (texts.version, juce::dontSendNotification);
    versionLabel.setJustificationType (juce::Justification::topRight);
    addAndMakeVisible (versionLabel);

    aboutTextBox.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    aboutTextBox.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    // A text editor gives this colour to text added later, so it must be set before setText.
    aboutTextBox.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    aboutTextBox.setColour (juce::TextEditor::highlightColourId, juce::Colours::white);
    aboutTextBox.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::black);
    aboutTextBox.setMultiLine (true, true);
    aboutTextBox.setReadOnly (true);
    aboutTextBox.setEnabled (false);
    aboutTextBox.setText (texts.about, false);
    addAndMakeVisible (aboutTextBox);

    anonymousDataLabel.setText (texts.anonymousData, juce::dontSendNotification);
    anonymousDataLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (anonymousDataLabel);

    // The switch may be null; its label is shown all the same.
    if (anonymousDataSwitch != nullptr)
        addAndMakeVisible (*anonymousDataSwitch);
}

AboutComponent::~AboutComponent() = default;

void AboutComponent::resized()
{
    // The label spans the whole component and was added first, so the text box and the switch lie
    // above it.
    versionLabel.setBounds (getLocalBounds());

    // The row takes the bottom 20 pixels: a text area from y 80, 180 high, gives the box 80 to 240
    // and the row 240 to 260. An area lower than 20 goes wholly to the row.
    const int rowHeight = juce::jmin (20, textArea.getHeight());
    const int rowY = textArea.getBottom() - rowHeight;
    aboutTextBox.setBounds (textArea.withHeight (textArea.getHeight() - rowHeight));

    if (anonymousDataSwitch != nullptr)
        anonymousDataSwitch->setBounds (textArea.getX(), rowY, 20, rowHeight);

    // The label keeps its 20 pixel indent without a switch too; an area narrower than that gives
    // width 0, not a negative one.
    anonymousDataLabel.setBounds (textArea.getX() + 20, rowY, juce::jmax (0, textArea.getWidth() - 20), rowHeight);
}

} // namespace marlowfen_program
