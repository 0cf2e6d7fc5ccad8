#pragma once

#include "base/vice/MessageListener.h"
#include "maquillage/layout/BackgroundPainter.h"
#include "maquillage/layout/BorderPainter.h"
#include "maquillage/layout/ComponentAdditionalBehaviour.h"
#include "maquillage/layout/LayoutComponentStyle.h"
#include "maquillage/layout/LiveInstanceCount.h"
#include "maquillage/layout/PlaceholderString.h"
#include "maquillage/layout/TextPainter.h"

namespace maquillage
{

/** The widget of "block" elements and of the body: a box that shows its style's background,
    border and text, each through its painter. The text comes from the element, from setText, from
    a control value (numbers written with a unit) or from the selected entry of a data source.
    Message thread only; repaints asked for on other threads are posted to it. */
class StylableGenericComponent : public juce::Component,
                                 public juce::SettableTooltipClient,
                                 public ComponentAdditionalBehaviour,
                                 private vice::MessageListener
{
public:
    StylableGenericComponent();

    juce::String getTagName() const override { return "block"; }

    void dataSourceChanged (DataSourceBase* source) override { selectionChanged (source); }
    void selectionChanged (DataSourceBase* source) override;

    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                     GuiActionManager*, const juce::XmlElement* element) override;
    void applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool repaintNow) override;

    /** The text painter's text: the preunit, the text and the unit. */
    juce::String getText() const override { return textPainter.getText(); }
    void setText (const juce::String& newText) override;

    bool applyTemplateArguments (const juce::StringPairArray& values) override;
    bool hasTemplatePlaceholders() const override;
    void getTemplateKeys (juce::StringArray& keys) const override;

    void setBackgroundColour (juce::String colourText) override;
    void setBackgroundColourActive (juce::String colourText) override;
    void setBackgroundOverlayColour (juce::String colourText) override;
    void setBackgroundOverlayColourActive (juce::String colourText) override;
    void setBorderColour (juce::String colourText) override;
    void setBorderColourOver (juce::String colourText) override;

    /** Strings show as they are, numbers with the decimal places, Logic switches the active look. */
    void setControlValue (const control::ControlAddress&, const control::ControlValue& value) override;
    control::ControlValue getControlValue (const control::ControlAddress&) const override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    const LayoutComponentStyle& getStyle() const noexcept { return style; }
    bool isActive() const noexcept { return backgroundPainter.isActive(); }

    static int getLiveInstanceCount() noexcept { return LiveInstanceCount<StylableGenericComponent>::getLiveInstanceCount(); }

protected:
    /** Repaints now on the message thread; elsewhere posts the request there. */
    void requestBlockRepaint();

protected:
    /** For widgets that work on the background they show (such as keying it). */
    BackgroundPainter& getBackgroundPainter() noexcept { return backgroundPainter; }

private:
    void handleMessage (const vice::MessageListener::Message&) override;
    void readParam (const juce::XmlElement& param);
    void setBackgroundImageParam (const juce::String& value, const juce::String& condition);
    void updateOpaque();
    /** A control value's text, shown as it is: a name from the engine is never a template. */
    void setValueText (const juce::String& newText);
    void textTaken();

    LayoutComponentStyle style;
    SkinSource* skinSource = nullptr;
    BackgroundPainter backgroundPainter;
    BorderPainter borderPainter;
    TextPainter textPainter;
    bool widthFromText = false;
    int lastTextWidth = 0;
    int numberOfDecimalPlaces = 2;
    juce::String unit, preunit;
    bool dynamicTooltipText = false;
    PlaceholderString backgroundImageValue, backgroundImageCondition;
    LiveInstanceCount<StylableGenericComponent> liveCount;
};

} // namespace maquillage
