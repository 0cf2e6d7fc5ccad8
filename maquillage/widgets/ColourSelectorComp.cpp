/*
 * Builds the popup's content around two pickers that both exist, of which only the one chosen at
 * construction is shown and connected to the owning editor. A pick travels as a change message
 * from that picker to the editor, which then asks it for the colour. Resetting takes the same
 * path.
 */
#include "maquillage/widgets/ColourSelectorComp.h"

#include "maquillage/widgets/ColourEditorComponent.h"

namespace maquillage
{

void ColourSelectorComp::SwatchesColourSelector::SwatchComponent::paint (juce::Graphics& g)
{
    g.fillCheckerBoard (getLocalBounds().toFloat(), 6.0f, 6.0f, juce::Colour (0xffdddddd).overlaidWith (swatchColour),
                        juce::Colours::white.overlaidWith (swatchColour));
}

void ColourSelectorComp::SwatchesColourSelector::setSwatches (const juce::Array<juce::Colour>& colours)
{
    swatches = colours;
    swatchComponents.clear();

    for (const auto& colour : swatches)
        addAndMakeVisible (swatchComponents.add (new SwatchComponent (*this, colour)));

    setSize (24 * swatches.size(), getHeight());
    // setSize lays out the children only when the size changes, so an equal number of new swatches
    // would otherwise stay without bounds.
    resized();
}

void ColourSelectorComp::SwatchesColourSelector::setCurrentColour (juce::Colour colour)
{
    currentColour = colour;
    sendChangeMessage();
}

void ColourSelectorComp::SwatchesColourSelector::resized()
{
    // A swatch takes 24 pixels: the first covers x 4 to 24, the second 28 to 48.
    for (int i = 0; i < swatchComponents.size(); ++i)
        swatchComponents.getUnchecked (i)->setBounds (24 * i + 4, 4, 20, 15);
}

ColourSelectorComp::ColourSelectorComp (ColourEditorComponent* editor, bool canResetToDefault, bool onlySwatches)
    : juce::PopupMenu::CustomComponent (true), owner (editor), swatchesOnly (onlySwatches)
{
    addChangeListener (owner);

    if (swatchesOnly)
    {
        addAndMakeVisible (swatchRow);
        swatchRow.setName ("Colour");
        // Set before the owner starts listening, so that showing its own colour is not reported to
        // it as a pick.
        swatchRow.setCurrentColour (owner->getColour());
        swatchRow.addChangeListener (owner);
    }
    else
    {
        addAndMakeVisible (selector);
        selector.setName ("Colour");
        selector.setCurrentColour (owner->getColour(), juce::sendNotification);
        selector.addChangeListener (owner);
    }

    if (canResetToDefault)
    {
        addAndMakeVisible (resetButton);
        resetButton.addListener (this);
    }
}

ColourSelectorComp::~ColourSelectorComp()
{
    removeChangeListener (owner);
    swatchRow.removeChangeListener (owner);
    selector.removeChangeListener (owner);
}

void ColourSelectorComp::setSwatches (const juce::Array<juce::Colour>& colours)
{
    selector.setSwatches (colours);
    swatchRow.setSwatches (colours);
}

void ColourSelectorComp::resized()
{
    auto area = getLocalBounds();

    // The button is visible only if the constructor added it. At a height of 400 the picker then
    // keeps 370, and the button sits from 374 to 396.
    if (resetButton.isVisible())
    {
        area.removeFromBottom (30);
        resetButton.changeWidthToFitText (22);
        resetButton.setTopLeftPosition (10, getHeight() - 26);
    }

    selector.setBounds (area);
    swatchRow.setBounds (area);
}

void ColourSelectorComp::getIdealSize (int& idealWidth, int& idealHeight)
{
    const auto size = ColourEditorComponent::popupSize (swatchesOnly);
    idealWidth = size.x;
    idealHeight = size.y;
}

void ColourSelectorComp::buttonClicked (juce::Button*)
{
    // Both pickers take the default, but only the connected one has the owner as listener, so the
    // owner hears of the reset once.
    selector.setCurrentColour (owner->getDefaultColour(), juce::sendNotification);
    swatchRow.setCurrentColour (owner->getDefaultColour());
}

} // namespace maquillage
