#pragma once

#include "maquillage/layout/LiveInstanceCount.h"
#include "maquillage/widgets/ColourEditorComponent.h"

namespace maquillage
{

/** A property-panel row holding a colour, edited through a colour swatch with its popup. Every
    change ends in a change message; the listener reads the row's id, its "parameterType"
    property and its colour. Message thread only. */
class ColourPropertyComponent : public juce::PropertyComponent,
                                public juce::ChangeBroadcaster,
                                private LiveInstanceCount<ColourPropertyComponent>
{
public:
    /** The swatch of the row: it keeps no colour of its own and asks its row for everything. */
    class ColourPropEditorComponent : public ColourEditorComponent, private LiveInstanceCount<ColourPropEditorComponent>
    {
    public:
        ColourPropEditorComponent (ColourPropertyComponent& owner, bool canResetToDefault);

        void setColour (juce::Colour newColour) override { row.setColour (newColour); }
        void resetToDefault() override { row.resetToDefault(); }
        juce::Colour getColour() const override { return row.getColour(); }
        juce::Colour getDefaultColour() const override { return row.getDefaultColour(); }

        using LiveInstanceCount<ColourPropEditorComponent>::getLiveInstanceCount;

    private:
        ColourPropertyComponent& row;
    };

    /** Colours are read from texts of six hex digits (made opaque) or eight (alpha first); an
        empty default text makes the value the default too. */
    ColourPropertyComponent (const juce::String& name, bool canResetToDefault, const juce::String& valueText,
                             const juce::String& defaultText);

    void refresh() override;
    virtual void setColour (juce::Colour newColour);
    virtual juce::Colour getColour() const { return colour; }
    virtual juce::Colour getDefaultColour() const { return defaultColour; }
    virtual void resetToDefault() { setColour (defaultColour); }

    /** A colour from a parameter text: six characters are RRGGBB and opaque, any other text is
        read as AARRGGBB. */
    static juce::Colour colourFromText (const juce::String& text);

    ColourPropEditorComponent& getEditor() noexcept { return editor; }

    using LiveInstanceCount<ColourPropertyComponent>::getLiveInstanceCount;

private:
    juce::Colour colour, defaultColour;
    ColourPropEditorComponent editor;
};

} // namespace maquillage
