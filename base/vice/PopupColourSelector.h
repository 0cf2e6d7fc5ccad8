#pragma once

#include "base/vice/ColourDisplay.h"
#include "base/vice/PopupComponent.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

namespace vice
{

/** A colour field: a swatch that opens a colour selector in a pop-up right below it when clicked
    and closes it on the next click, or by itself half a second after the mouse has left both.
    A colour picked in the pop-up is shown and broadcast as a change message. Message thread only. */
class PopupColourSelector : public juce::Component,
                            public juce::ChangeBroadcaster,
                            private juce::ChangeListener
{
public:
    /** An opaque-only field turns every colour opaque and offers no alpha slider. */
    PopupColourSelector (bool opaqueOnly, juce::Colour initialColour);
    ~PopupColourSelector() override;

    juce::Colour getCurrentColour() const noexcept { return currentColour; }

    /** Shows a different colour and broadcasts a change message; the open selector follows when
        updateSelector is set. */
    void setCurrentColour (juce::Colour colour, bool updateSelector);

    void showPopup();
    void hidePopup();
    bool isPopupShown() const noexcept { return popup != nullptr && popup->isShown(); }

    ColourDisplay& getDisplay() noexcept { return display; }
    /** The pop-up's selector, or null before the first pop-up. */
    juce::ColourSelector* getSelector() const noexcept { return selector.get(); }
    PopupComponent* getPopup() const noexcept { return popup.get(); }

    void paint (juce::Graphics& g) override;
    void resized() override { display.setBounds (getLocalBounds()); }
    void mouseDown (const juce::MouseEvent&) override;

private:
    bool alphaEditable;
    juce::Colour currentColour;
    ColourDisplay display;
    std::unique_ptr<juce::ColourSelector> selector;
    std::unique_ptr<PopupComponent> popup;

    void createPopup();
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    JUCE_LEAK_DETECTOR (PopupColourSelector)
};

} // namespace vice
