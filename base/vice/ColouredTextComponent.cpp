/*
 * Draws one centred line of text on a filled background and forwards mouse events to the
 * registered listeners. The public fields are read at paint time, so a change to them shows only
 * after a repaint.
 */
#include "base/vice/ColouredTextComponent.h"

namespace vice
{

ColouredTextComponent::ColouredTextComponent (const juce::String& name) : juce::Component (name)
{
    font.setBold (true);
}

void ColouredTextComponent::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (textColour);
    g.setFont (font);
    // The text keeps 3 pixels clear on every side and is squeezed to stay on one line.
    g.drawFittedText (text, 3, 3, getWidth() - 6, getHeight() - 6, juce::Justification::centred, 1);

    if (highlighted)
    {
        g.setColour (outlineColour);
        g.drawRect (0, 0, getWidth(), getHeight(), 1);
    }
}

void ColouredTextComponent::resized()
{
    // The font follows the height: a cell 20 pixels high gets a font of 14.
    font.setHeight ((float) getHeight() * 0.7f);
}

template <typename Call>
void ColouredTextComponent::callListeners (Call&& call)
{
    // Iterating over a copy keeps the loop valid when a callback changes the set. The count check
    // skips listeners removed earlier in the round; one added meanwhile first hears the next
    // event.
    const auto snapshot = listeners;

    for (auto* listener : snapshot)
        if (listeners.count (listener) != 0)
            call (*listener);
}

void ColouredTextComponent::mouseEnter (const juce::MouseEvent& e)
{
    callListeners ([&] (auto& l) { l.textMouseEnter (*this, e); });
}

void ColouredTextComponent::mouseExit (const juce::MouseEvent& e)
{
    callListeners ([&] (auto& l) { l.textMouseExit (*this, e); });
}

void ColouredTextComponent::mouseDown (const juce::MouseEvent& e)
{
    callListeners ([&] (auto& l) { l.textMouseDown (*this, e); });
}

void ColouredTextComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    callListeners ([&] (auto& l) { l.textMouseDoubleClick (*this, e); });
}

void ColouredTextComponent::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    callListeners ([&] (auto& l) { l.textMouseWheelMove (*this, e, wheel.deltaX, wheel.deltaY); });
}

} // namespace vice
