#pragma once

#include "maquillage/layout/ComponentAdditionalBehaviour.h"
#include "maquillage/layout/LayoutColor.h"
#include "maquillage/layout/LiveInstanceCount.h"
#include "maquillage/widgets/ColourTextReporter.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace maquillage
{

/** The widget of "colorpicker" elements: a colour selector filling the widget, whose colour is
    exchanged with a control as text (juce::Colour::toString) and reported to the action manager
    as an edit field's text. Params named "showAlphaChannel", "showColourAtTop", "showSliders" and
    "showColourspace" choose its parts (all without any). Message thread only. */
class StylableColorPickerComponent : public juce::Component,
                                     public juce::ChangeListener,
                                     public ComponentAdditionalBehaviour,
                                     private LiveInstanceCount<StylableColorPickerComponent>
{
public:
    StylableColorPickerComponent();
    ~StylableColorPickerComponent() override;

    juce::String getTagName() const override { return "colorpicker"; }
    bool interceptsMouseClicks() const override { return true; }
    void applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool repaintNow) override;
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                     GuiActionManager* actionManager, const juce::XmlElement* element) override;
    void setControlValue (const control::ControlAddress& address, const control::ControlValue& value) override;
    control::ControlValue getControlValue (const control::ControlAddress& address) const override;

    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** Null until initialised. */
    juce::ColourSelector* getSelector() const noexcept { return selector.get(); }
    juce::String getReportedText() const { return reporter.getText(); }

    /** Hears each change of the reported text, as the action manager does. */
    void addTextEditorListener (juce::TextEditor::Listener* listener) { reporter.addListener (listener); }

private:
    void applySelectorColours();

    std::unique_ptr<juce::ColourSelector> selector;
    LayoutColor backgroundColour, labelColour;
    ColourTextReporter reporter { *this };
};

} // namespace maquillage
