#include "midi/editors/TakeOverOptionEditor.h"

namespace mapping
{

namespace take_over
{
const juce::String key ("action"), on ("SetNormalTakeOver"), off ("SetNormal");
}

TakeOverOptionEditor::TakeOverOptionEditor()
    : ParameterOptionEditor ("TAKE-OVER"), toggle (addParameterEditor (std::make_unique<ParameterToggleButton> ("Enable"), {}))
{
    toggle.setToggleState (true);
}

void TakeOverOptionEditor::storeOptions (Values& options) const
{
    options.emplace (take_over::key, toggle.getToggleState() ? take_over::on : take_over::off);
}

void TakeOverOptionEditor::loadOptions (const Values& options)
{
    const auto* text = find (options, take_over::key);

    if (text != nullptr && (*text == take_over::on || *text == take_over::off))
        toggle.setToggleState (*text == take_over::on);
}

} // namespace mapping
