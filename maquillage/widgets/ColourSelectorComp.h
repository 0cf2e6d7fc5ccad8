#pragma once

#include "maquillage/layout/LiveInstanceCount.h"
#include "maquillage/widgets/ColorGetter.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace maquillage
{

class ColourEditorComponent;

/** The content of the colour editor's popup: a colour selector or a row of swatches, the owner's
    colour shown in it and following it, and "Reset to Default" when the owner can. The popup menu
    owns it. Message thread only. */
class ColourSelectorComp : public juce::PopupMenu::CustomComponent,
                           public juce::Button::Listener,
                           public juce::ChangeBroadcaster,
                           private LiveInstanceCount<ColourSelectorComp>
{
public:
    /** A full selector whose swatches are the preset colours, which it cannot edit. */
    class ColourSelectorWithSwatches : public juce::ColourSelector, public ColorGetter
    {
    public:
        ColourSelectorWithSwatches() : juce::ColourSelector (15, 4, 7) {}

        void setSwatches (const juce::Array<juce::Colour>& colours) { swatches = colours; }
        int getNumSwatches() const override { return swatches.size(); }
        juce::Colour getSwatchColour (int index) const override { return swatches[index]; }
        void setSwatchColour (int, const juce::Colour&) override {}
        juce::Colour getCurrentColourValue() const override { return getCurrentColour(); }

    private:
        juce::Array<juce::Colour> swatches;
    };

    /** A row of preset swatches; clicking one makes it the current colour. */
    class SwatchesColourSelector : public juce::Component, public juce::ChangeBroadcaster, public ColorGetter
    {
    public:
        class SwatchComponent : public juce::Component
        {
        public:
            SwatchComponent (SwatchesColourSelector& owner, juce::Colour colour) : row (owner), swatchColour (colour) {}
            void paint (juce::Graphics& g) override;
            void mouseDown (const juce::MouseEvent&) override { row.setCurrentColour (swatchColour); }

        private:
            SwatchesColourSelector& row;
            juce::Colour swatchColour;
        };

        /** Also sets the row's width to 24 pixels a swatch. */
        void setSwatches (const juce::Array<juce::Colour>& colours);

        /** Sends a change message. */
        void setCurrentColour (juce::Colour colour);
        juce::Colour getCurrentColourValue() const override { return currentColour; }
        int getNumSwatchComponents() const noexcept { return swatchComponents.size(); }
        SwatchComponent* getSwatchComponent (int index) const noexcept { return swatchComponents[index]; }

        void resized() override;

    private:
        juce::Colour currentColour;
        juce::Array<juce::Colour> swatches;
        juce::OwnedArray<SwatchComponent> swatchComponents;
    };

    ColourSelectorComp (ColourEditorComponent* owner, bool canResetToDefault, bool swatchesOnly);
    ~ColourSelectorComp() override;

    void resized() override;
    void buttonClicked (juce::Button*) override;

    /** 300 × 50 with the swatches only, else 300 × 400. */
    void getIdealSize (int& idealWidth, int& idealHeight) override;

    /** Both get a copy of the colours. */
    void setSwatches (const juce::Array<juce::Colour>& colours);

    ColourSelectorWithSwatches& getSelector() noexcept { return selector; }
    SwatchesColourSelector& getSwatchRow() noexcept { return swatchRow; }
    juce::TextButton& getResetButton() noexcept { return resetButton; }

private:
    ColourEditorComponent* owner;
    bool swatchesOnly;
    ColourSelectorWithSwatches selector;
    SwatchesColourSelector swatchRow;
    juce::TextButton resetButton { "Reset to Default" };
};

} // namespace maquillage
