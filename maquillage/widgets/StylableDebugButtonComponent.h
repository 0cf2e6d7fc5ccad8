#pragma once

#include "maquillage/layout/ComponentAdditionalBehaviour.h"
#include "maquillage/layout/LiveInstanceCount.h"

namespace maquillage
{

/** The plain stand-in for a "button" whose style sets "debug": a toolkit text button wired to
    the action manager as the styled button is. A String value sets its text, a Logic value its
    toggle state; its value is its toggle state. Message thread only. */
class StylableDebugButtonComponent : public juce::TextButton,
                                     public ComponentAdditionalBehaviour,
                                     private LiveInstanceCount<StylableDebugButtonComponent>
{
public:
    StylableDebugButtonComponent() = default;

    using LiveInstanceCount<StylableDebugButtonComponent>::getLiveInstanceCount;

    // ComponentAdditionalBehaviour
    juce::String getTagName() const override { return "debug-button"; }
    void applyStyle (const LayoutComponentStyle& style, SkinSource* source, bool repaintNow) override;
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* source,
                     GuiActionManager* manager, const juce::XmlElement* element) override;
    bool interceptsMouseClicks() const override { return true; }
    juce::String getText() const override { return getButtonText(); }
    void setText (const juce::String& text) override { setButtonText (text); }
    void setControlValue (const control::ControlAddress& address, const control::ControlValue& value) override;
    control::ControlValue getControlValue (const control::ControlAddress& address) const override;

private:
    JUCE_DECLARE_NON_COPYABLE (StylableDebugButtonComponent)
};

} // namespace maquillage
