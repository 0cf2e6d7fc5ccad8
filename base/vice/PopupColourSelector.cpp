/*
 * Keeps one colour in step between currentColour, the swatch and the selector in the pop-up.
 * Changes from code and from the selector both go through setCurrentColour, which updates the
 * others and broadcasts. The selector and pop-up are built at the first showing and then kept for
 * reuse, so both are null until then.
 */
#include "base/vice/PopupColourSelector.h"

namespace vice
{

PopupColourSelector::PopupColourSelector (bool opaqueOnly, juce::Colour initialColour)
    : alphaEditable (! opaqueOnly),
      currentColour (alphaEditable ? initialColour : initialColour.withAlpha (1.0f)),
      display (currentColour, alphaEditable)
{
    addAndMakeVisible (display);
}

PopupColourSelector::~PopupColourSelector()
{
    if (popup != nullptr)
        popup->hide();

    // The pop-up holds a plain pointer to the selector as its content, so it must go first.
    popup.reset();

    if (selector != nullptr)
        selector->removeChangeListener (this);
}

void PopupColourSelector::setCurrentColour (juce::Colour colour, bool updateSelector)
{
    // Done before the comparison: an opaque red field given half-transparent red sees no change
    // and sends nothing.
    if (! alphaEditable)
        colour = colour.withAlpha (1.0f);

    // This also ends the round trip in which the selector, updated below, reports the same colour
    // back through changeListenerCallback.
    if (colour == currentColour)
        return;

    currentColour = colour;
    display.setColour (colour);

    if (selector != nullptr && updateSelector)
        selector->setCurrentColour (colour, juce::sendNotification);

    sendChangeMessage();
}

void PopupColourSelector::createPopup()
{
    if (selector != nullptr)
        return;

    const auto flags = juce::ColourSelector::showSliders | juce::ColourSelector::showColourspace
                     | (alphaEditable ? juce::ColourSelector::showAlphaChannel : 0);
    selector = std::make_unique<juce::ColourSelector> (flags, 4, 7);
    selector->addChangeListener (this);

    popup = std::make_unique<PopupComponent>();
    popup->setOpaque (true);
    popup->setAlwaysOnTop (true);
    popup->setContent (selector.get());
    // The zero width is a placeholder: anchorWidth replaces it with this field's width when the
    // pop-up is placed, while the height of 200 stays.
    popup->setSize (0, 200);
    popup->setHideDelay (500);
    popup->setAnchor (PopupComponent::below, this, PopupComponent::anchorWidth);
}

void PopupColourSelector::showPopup()
{
    createPopup();
    // The selector may be new, or behind after a change made without updateSelector, so it is
    // brought up to date before each showing.
    selector->setCurrentColour (currentColour, juce::sendNotification);

    if (! popup->isShown())
        popup->show();
}

void PopupColourSelector::hidePopup()
{
    if (popup != nullptr)
        popup->hide();
}

void PopupColourSelector::mouseDown (const juce::MouseEvent&)
{
    if (isPopupShown())
        hidePopup();
    else
        showPopup();
}

void PopupColourSelector::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    g.drawRect (getLocalBounds(), 1);
}

void PopupColourSelector::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Passes false because the colour comes from the selector itself.
    if (selector != nullptr)
        setCurrentColour (selector->getCurrentColour(), false);
}

} // namespace vice
