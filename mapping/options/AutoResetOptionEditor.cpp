/*
 * Sets up one slider in steps of a whole millisecond and fills it from stored text.
 */
#include "mapping/options/AutoResetOptionEditor.h"

namespace mapping
{

AutoResetOptionEditor::AutoResetOptionEditor()
    : ParameterOptionEditor ("AUTO-RESET"), timeOut (addParameterEditor (std::make_unique<ParameterSlider> ("Time Out"), "Time Out"))
{
    timeOut.setRange (0.0, 5000.0, 1.0);
    timeOut.setInitialValue (0.0);
}

void AutoResetOptionEditor::loadOptions (const Values& options)
{
    // A missing key changes nothing, while text without a leading number reads as 0.
    if (const auto* text = find (options, "TimeOut"))
        timeOut.setValueQuietly (CustomSlider::readDecimal (*text));
}

} // namespace mapping
