#pragma once

#include "maquillage/layout/LiveInstanceCount.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** A swatch showing a colour and its value; a click opens a popup to pick another: a colour
    selector with preset swatches, or the swatches only, optionally with "Reset to Default". The
    owner says where the colour lives. Message thread only. */
class ColourEditorComponent : public juce::Component,
                              public juce::ChangeListener,
                              private LiveInstanceCount<ColourEditorComponent>
{
public:
    explicit ColourEditorComponent (bool canResetToDefault);

    /** Closes an open popup, whose content would otherwise tell a dead editor of its changes. */
    ~ColourEditorComponent() override;

    virtual void setColour (juce::Colour newColour) = 0;
    virtual void resetToDefault() = 0;
    virtual juce::Colour getColour() const = 0;
    virtual juce::Colour getDefaultColour() const = 0;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Repaints when the owner's colour is no longer the one shown. */
    void refresh();

    void setSwatches (const juce::Array<juce::Colour>& colours) { swatches = colours; }
    const juce::Array<juce::Colour>& getSwatches() const noexcept { return swatches; }
    bool canReset() const noexcept { return canResetToDefault; }
    bool showsSwatchesOnly() const noexcept { return swatchesOnly; }

    /** The popup's size. */
    static juce::Point<int> popupSize (bool swatchesOnly) { return swatchesOnly ? juce::Point<int> (300, 50) : juce::Point<int> (300, 400); }

protected:
    bool swatchesOnly = false;

private:
    juce::Colour lastColour;
    juce::Array<juce::Colour> swatches;
    const bool canResetToDefault;
};

} // namespace maquillage
