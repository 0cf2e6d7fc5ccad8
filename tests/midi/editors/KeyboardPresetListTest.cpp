#include "mapping/control/KeyboardPresetListModel.h"
#include "tests/mapping/KeyboardDeck.h"

#include <gtest/gtest.h>

namespace keyboard_preset_list_test
{

/** The presets a keyboard learn window offers follow the value kind of the command learnt. */
TEST (KeyboardPresetListTest, ThePresetsOfferedSuitTheCommandsValueKind)
{
    mapping_test::KeyboardWorld world;

    const std::pair<control::ControlAddress, juce::StringArray> cases[] = {
        { world.deck.fire, { "Trigger Button" } },
        { world.deck.play, { "Holder Button", "Toggler Button" } },
        { world.deck.count, { "Inc.-Dec. Button", "Direct Integer Button" } },
        { world.deck.level, { "Inc. Button", "Dec. Button", "Direct Button" } },
        { control::ControlAddress (control::FamilyIndex (9), control::DeviceIndex (1), control::ControlIndex (99)), {} },
    };

    for (const auto& [address, expected] : cases)
    {
        control::EventMapping entry;
        entry.addCommand (control::ControlCommand (address));
        control::KeyboardPresetListModel list (world.centre, entry);
        juce::StringArray offered;

        for (int row = 0; row < list.getNumRows(); ++row)
            offered.add (list.getPreset (row)->getName());

        EXPECT_EQ (offered, expected) << address.toString();
        list.selectPresetForEntry();
        EXPECT_EQ (list.getSelectedRow(), expected.isEmpty() ? -1 : 0) << "the first suitable preset, or none";
    }
}

} // namespace keyboard_preset_list_test
