#pragma once

#include "maquillage/layout/ComponentAdditionalBehaviour.h"
#include "maquillage/layout/LiveInstanceCount.h"

namespace maquillage
{

/** The plain stand-in for a slider element whose style sets "debug": a toolkit slider without a
    text box, wired to the action manager as the styled slider is. Its value travels as a Normal
    proportion of its length. The three tag variants derive it and set their style when made; an
    element's own tag decides the style again at initialisation. Message thread only. */
class StylableDebugSliderComponent : public juce::Slider,
                                     public ComponentAdditionalBehaviour,
                                     private LiveInstanceCount<StylableDebugSliderComponent>
{
public:
    explicit StylableDebugSliderComponent (juce::Slider::SliderStyle style = juce::Slider::LinearHorizontal);

    /** The slider style an element of that tag gets. */
    static juce::Slider::SliderStyle styleForTag (const juce::String& elementTag);

    using LiveInstanceCount<StylableDebugSliderComponent>::getLiveInstanceCount;

    // ComponentAdditionalBehaviour
    juce::String getTagName() const override { return "debugSliderComponent"; }
    void applyStyle (const LayoutComponentStyle& style, SkinSource* source, bool repaintNow) override;
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* source,
                     GuiActionManager* manager, const juce::XmlElement* element) override;
    bool interceptsMouseClicks() const override { return true; }

    /** A Normal value moves the slider without notifying; other kinds carry no position and are
        ignored, so the slider never takes a value it cannot hold. */
    void setControlValue (const control::ControlAddress& address, const control::ControlValue& value) override;
    control::ControlValue getControlValue (const control::ControlAddress& address) const override;

private:
    JUCE_DECLARE_NON_COPYABLE (StylableDebugSliderComponent)
};

} // namespace maquillage
