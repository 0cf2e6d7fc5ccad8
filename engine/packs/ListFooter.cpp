#include "engine/packs/ListFooter.h"

namespace marlowfen_engine
{

ListFooter::ListFooter (Inapplist& c) : catalogue (c)
{
    label.setColour (juce::Label::textColourId, juce::Colour (0xff555555));
    addChildComponent (label);
    setSize (40, 40);
    catalogue.addListener (this);
}

ListFooter::~ListFooter()
{
    catalogue.removeListener (this);
    cancelPendingUpdate();
}

void ListFooter::catalogueLoaded (Inapplist&)
{
    // The catalogue thread holds the catalogue's lock here: the text is read on the message thread.
    triggerAsyncUpdate();
}

void ListFooter::handleAsyncUpdate()
{
    label.setText (juce::translate ("Last store update: " + catalogue.getLastUpdate()), juce::dontSendNotification);
    label.setVisible (true);
    repaint();
}

void ListFooter::resized()
{
    label.setBounds (getLocalBounds());
}

} // namespace marlowfen_engine
