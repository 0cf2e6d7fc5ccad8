#pragma once

#include "mapping/MappingOptionEditor.h"

namespace mapping
{

/** One on/off option under one key, as the logic pins write it ("on", "off"): the INVERT editor
    ("on") and the AUTO-RESET editor. */
class SwitchOptionEditor : public MappingOptionEditor
{
public:
    SwitchOptionEditor (const juce::String& title, const juce::String& optionKey);

    static SwitchOptionEditor* invert()    { return new SwitchOptionEditor ("INVERT", "on"); }
    static SwitchOptionEditor* autoReset() { return new SwitchOptionEditor ("AUTO-RESET", "on"); }

    Values getValues() const override;
    /** "on" or "off"; another text leaves the switch alone. */
    void setValues (const Values& values) override;
    void resized() override { button.setBounds (getLocalBounds()); }

private:
    const juce::String key;
    juce::ToggleButton button;
};

} // namespace mapping
