#pragma once

#include "maquillage/layout/LiveInstanceCount.h"
#include "maquillage/layout/StylableGenericComponent.h"
#include "maquillage/widgets/ColourTextReporter.h"

namespace maquillage
{

/** The widget of "imageColorPicker" elements: a click or drag on the background image picks the
    pixel under the mouse (as shown without keying) as the key colour of a chroma key, and the
    image is shown with that colour keyed out. The key colour is exchanged with a control as text
    and reported to the action manager as an edit field's text. Message thread only. */
class StylableImageColorPickerComponent : public StylableGenericComponent,
                                          private LiveInstanceCount<StylableImageColorPickerComponent>
{
public:
    StylableImageColorPickerComponent();

    juce::String getTagName() const override { return "imageColorPicker"; }
    bool interceptsMouseClicks() const override { return true; }
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                     GuiActionManager* actionManager, const juce::XmlElement* element) override;
    void setControlValue (const control::ControlAddress& address, const control::ControlValue& value) override;
    control::ControlValue getControlValue (const control::ControlAddress& address) const override;
    void invokeMethod (const juce::String& method, const juce::String& argument) override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    juce::Colour getKeyColour() const { return keyColour; }
    juce::String getReportedText() const { return reporter.getText(); }

    /** Hears each change of the reported text, as the action manager does. */
    void addTextEditorListener (juce::TextEditor::Listener* listener) { reporter.addListener (listener); }

private:
    void setKey (juce::Colour colour, bool notify);
    void report (bool notify);

    ColourTextReporter reporter { *this };
    juce::Colour keyColour { 0xff000000 };
};

} // namespace maquillage
