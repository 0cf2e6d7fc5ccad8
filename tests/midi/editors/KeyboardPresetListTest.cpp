/*
 * Checks which presets a keyboard learn window offers for a command, and what its list tells
 * listeners when settings are selected. The list model is built from a control centre and an entry
 * that names the command, and it selects its first suitable preset by itself. selectSettings()
 * then moves that selection and sends one notice a call, even for an unchanged or unsuitable
 * preset.
 */
#include "mapping/control/KeyboardPresetListModel.h"
#include "mapping/control/KeyboardPresetRegistry.h"
#include "tests/mapping/KeyboardDeck.h"

#include <gtest/gtest.h>

#include <vector>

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
        // The entry holds a command and no key, so the offer can depend on the command alone. The
        // last address names no command of the deck and gives an empty list.
        control::EventMapping entry;
        entry.addCommand (control::ControlCommand (address));
        control::KeyboardPresetListModel list (world.centre, entry);
        juce::StringArray offered;

        for (int row = 0; row < list.getNumRows(); ++row)
            offered.add (list.getPreset (row)->getName());

        EXPECT_EQ (offered, expected) << address.toString();
        // "Count" has two rows and starts at row 0; an empty list has -1 as its selected row.
        EXPECT_EQ (list.getSelectedRow(), expected.isEmpty() ? -1 : 0) << "the first suitable preset, or none";
    }
}

/** Every selection notice of a list. */
struct Selections : mapping::MappingPresetListener
{
    // Registers itself with the list and leaves it in the destructor, so it must be declared after
    // the list and go before it.
    explicit Selections (mapping::PresetListModel& list) : model (list) { model.addListener (this); }
    ~Selections() override { model.removeListener (this); }
    void presetChanged (mapping::MappingPreset* preset) override { told.push_back (preset); }

    mapping::PresetListModel& model;
    std::vector<mapping::MappingPreset*> told;
};

/** An existing mapping shown in the learn window: its preset, always told, or none when it no
    longer suits the command. */
TEST (KeyboardPresetListTest, TheSettingsOfAMappingAreAlwaysToldAndAnUnsuitablePresetSelectsNone)
{
    mapping_test::KeyboardWorld world;
    control::EventMapping entry;
    entry.addCommand (control::ControlCommand (world.deck.play));
    control::KeyboardPresetListModel list (world.centre, entry);
    // Added after the list has made its first selection, so told starts empty and holds only what
    // selectSettings() causes.
    Selections selections (list);
    ASSERT_EQ (list.getSelectedPreset()->getName(), "Holder Button");

    mapping::PresetSettings settings;
    settings.setPreset (list.getSelectedPreset());
    list.selectSettings (settings);
    EXPECT_EQ (selections.told, (std::vector<mapping::MappingPreset*> { list.getPreset (0) })) << "told though it was selected";

    settings.setPreset (list.getPreset (1));
    list.selectSettings (settings);
    EXPECT_EQ (list.getSelectedRow(), 1);
    EXPECT_EQ (selections.told.size(), 2u) << "once for a change too";

    // The list for an on/off command does not contain the trigger preset, so it is fetched from
    // the registry of all keyboard presets.
    auto* registry = control::KeyboardPresetRegistry::getInstance();
    ASSERT_NE (registry, nullptr);
    const control::MappingPreset* trigger = nullptr;

    for (int i = 0; i < registry->size(); ++i)
        if (registry->get (i)->getName() == "Trigger Button")
            trigger = registry->get (i);

    ASSERT_NE (trigger, nullptr);
    settings.setPreset (trigger);
    list.selectSettings (settings);
    EXPECT_EQ (list.getSelectedPreset(), nullptr) << "a trigger preset does not drive an on/off command";
    // Losing the selection is told as well, with a null preset, so listeners must accept null.
    EXPECT_EQ (selections.told.back(), nullptr);
}

} // namespace keyboard_preset_list_test
