/*
 * Converts a description's four switches to JUCE command flags and back; enabled and alert are
 * inverted on the way, as their bits mean disabled and no alert.
 */
#include "control/ControlDescription.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace control
{

int ControlDescription::toCommandFlags() const noexcept
{
    int flags = 0;

    if (! enabled) flags |= juce::ApplicationCommandInfo::isDisabled;
    if (ticked)    flags |= juce::ApplicationCommandInfo::isTicked;
    if (hidden)    flags |= juce::ApplicationCommandInfo::hiddenFromKeyEditor;
    if (! alert)   flags |= ControlDescription::dontTriggerAlertWindow;

    return flags;
}

// Overwrites all four switches and ignores other bits: flags of 0 give enabled and alert, neither
// ticked nor hidden.
void ControlDescription::setFromCommandFlags (int flags) noexcept
{
    enabled = (flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    ticked  = (flags & juce::ApplicationCommandInfo::isTicked) != 0;
    hidden  = (flags & juce::ApplicationCommandInfo::hiddenFromKeyEditor) != 0;
    alert   = (flags & ControlDescription::dontTriggerAlertWindow) == 0;
}

} // namespace control
