/*
 * Draws a titled border and keeps one child fitted inside it. The constructor and setContent both
 * add the child through adopt, which also lays it out. The insets drive layout and painting alike,
 * so the lines fall in the margin around the child.
 */
#include "base/vice/Frame.h"

namespace vice
{

Frame::Frame (juce::Component* child, const juce::String& frameTitle, juce::BorderSize<int> frameInsets)
    : title (frameTitle), insets (frameInsets)
{
    if (child != nullptr)
        adopt (child);
}

void Frame::setTitle (const juce::String& newTitle)
{
    if (newTitle == title)
        return;

    title = newTitle;
    repaint();
}

void Frame::setContent (juce::Component* child)
{
    if (child == getChildComponent (0))
        return;

    removeAllChildren();

    if (child != nullptr)
        adopt (child);
}

void Frame::setInsets (juce::BorderSize<int> newInsets)
{
    if (newInsets == insets)
        return;

    insets = newInsets;
    resized();
}

void Frame::adopt (juce::Component* child)
{
    addAndMakeVisible (child);
    // Adding a child does not trigger the parent's resized, so without this call the child would
    // keep its old bounds.
    resized();
}

void Frame::resized()
{
    if (auto* child = getChildComponent (0))
        child->setBounds (insets.subtractedFrom (getLocalBounds()));
}

void Frame::paint (juce::Graphics& g)
{
    // The lines run through the middle of each inset.
    const auto halfTop = (float) juce::roundToInt (insets.getTop() * 0.5);
    const auto halfLeft = (float) juce::roundToInt (insets.getLeft() * 0.5);
    const auto halfBottom = (float) juce::roundToInt (insets.getBottom() * 0.5);
    const auto halfRight = (float) juce::roundToInt (insets.getRight() * 0.5);
    const auto right = (float) getWidth() - halfRight;
    const auto bottom = (float) getHeight() - halfBottom;

    g.setColour (juce::Colours::darkgrey.withAlpha (0.5f));
    const auto font = g.getCurrentFont().boldened();
    g.setFont (font);
    const auto textWidth = font.getStringWidth (title);
    const auto l = (insets.getLeft() + insets.getRight()) / 2;

    if (title.isNotEmpty() && right - halfLeft >= (float) (textWidth + 4 * l))
    {
        g.drawLine (halfLeft, halfTop, halfLeft + (float) l, halfTop);
        g.drawLine (halfLeft + (float) (3 * l + textWidth), halfTop, right, halfTop);
        g.drawText (title, (int) halfLeft + 2 * l, 1, textWidth, insets.getTop(), juce::Justification::centred, false);
    }
    else
    {
        g.drawLine (halfLeft, halfTop, right, halfTop);
    }

    g.drawLine (halfLeft, halfTop, halfLeft, bottom);
    g.drawLine (right, halfTop, right, bottom);
    g.drawLine (halfLeft, bottom, right, bottom);
}

} // namespace vice
