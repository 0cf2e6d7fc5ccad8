/*
 * Builds an editor around one toggle, loaded by the option name given at construction.
 */
#include "mapping/options/LogicOptionEditor.h"

namespace mapping
{

LogicOptionEditor::LogicOptionEditor (const juce::String& title, const juce::String& optionName)
    : ParameterOptionEditor (title), option (optionName),
      toggle (addParameterEditor (std::make_unique<ParameterToggleButton> ("Enable"), {}))
{
}

void LogicOptionEditor::loadOptions (const Values& options)
{
    // Without the key the toggle keeps its state.
    if (const auto* text = find (options, option))
        toggle.setValueText (*text);
}

} // namespace mapping
