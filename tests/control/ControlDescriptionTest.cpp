/*
 * Checks that a ControlDescription's four booleans convert to JUCE command flags and back without
 * loss, and that a new description is an input with kind -1.
 */
#include "control/ControlDescription.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace control_description_test
{

using control::ControlDescription;

TEST (ControlDescription, FlagsMapToJuceCommandFlagsBothWays)
{
    struct Case { bool enabled, hidden, ticked, alert; int flags; };

    // Enabled and alert are stored inverted: both true with nothing else set gives 0, and clearing
    // one sets a bit. The last row sets all four bits as plain numbers, 1 + 2 + 8 + 64, so a
    // constant that changes value fails there.
    const Case cases[] = {
        { true, false, false, true, 0 },
        { false, false, false, true, juce::ApplicationCommandInfo::isDisabled },
        { true, false, true, true, juce::ApplicationCommandInfo::isTicked },
        { true, true, false, true, juce::ApplicationCommandInfo::hiddenFromKeyEditor },
        { true, false, false, false, ControlDescription::dontTriggerAlertWindow },
        { false, true, true, false, 1 | 2 | 8 | 64 },
    };

    for (const auto& c : cases)
    {
        ControlDescription d;
        d.enabled = c.enabled;
        d.hidden = c.hidden;
        d.ticked = c.ticked;
        d.alert = c.alert;
        EXPECT_EQ (d.toCommandFlags(), c.flags);

        ControlDescription read;
        read.setFromCommandFlags (c.flags);
        EXPECT_EQ (read.enabled, c.enabled);
        EXPECT_EQ (read.hidden, c.hidden);
        EXPECT_EQ (read.ticked, c.ticked);
        EXPECT_EQ (read.alert, c.alert);
    }

    const ControlDescription defaults;
    EXPECT_TRUE (defaults.isInput());
    EXPECT_FALSE (defaults.isOutput());
    EXPECT_EQ (defaults.kind, -1);
}

} // namespace control_description_test
