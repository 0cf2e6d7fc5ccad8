#pragma once

#include "maquillage/layout/ComponentAdditionalBehaviour.h"
#include "maquillage/layout/LiveInstanceCount.h"

namespace maquillage
{

/** The plain stand-in for an "edit" whose style sets "debug": a toolkit text editor wired to the
    action manager as the styled field is. A String value sets its text without notifying; its
    value is its text. Message thread only. */
class StylableDebugEditComponent : public juce::TextEditor,
                                   public ComponentAdditionalBehaviour,
                                   private LiveInstanceCount<StylableDebugEditComponent>
{
public:
    StylableDebugEditComponent() : juce::TextEditor (juce::String()) {}

    using LiveInstanceCount<StylableDebugEditComponent>::getLiveInstanceCount;

    // ComponentAdditionalBehaviour
    juce::String getTagName() const override { return "debug-edit"; }
    void applyStyle (const LayoutComponentStyle& style, SkinSource* source, bool repaintNow) override;
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* source,
                     GuiActionManager* manager, const juce::XmlElement* element) override;
    bool interceptsMouseClicks() const override { return true; }
    void setControlValue (const control::ControlAddress& address, const control::ControlValue& value) override;
    control::ControlValue getControlValue (const control::ControlAddress& address) const override;

private:
    JUCE_DECLARE_NON_COPYABLE (StylableDebugEditComponent)
};

} // namespace maquillage
