#pragma once

#include "mapping/options/ParameterOptionEditor.h"
#include "mapping/options/ParameterToggleButton.h"

namespace mapping
{

/** One on/off option: "on" or "off" under the option name, off at first. */
class LogicOptionEditor : public ParameterOptionEditor
{
public:
    LogicOptionEditor (const juce::String& title, const juce::String& optionName);

    void storeOptions (Values& options) const override { options.emplace (option, toggle.getValueText()); }
    /** On exactly for "on"; any other text switches it off. */
    void loadOptions (const Values& options) override;

    ParameterToggleButton& getToggle() noexcept { return toggle; }

private:
    const juce::String option;
    ParameterToggleButton& toggle;
};

} // namespace mapping
