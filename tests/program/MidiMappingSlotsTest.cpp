// The eight remembered MIDI controller slots as the MIDI set-up writes and reads them.
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "program/marlowfen/MidiMappingSlots.h"
#include "services/settings/SettingsManager.h"

#include <gtest/gtest.h>

namespace midi_mapping_slots_test
{

using marlowfen_engine::MidiMappingSlots;
using Slot = settings::ControllerMappingPropertyValue;

// Makes mappings that can be told apart: slotOf (2, 102) has \"in 2\", \"out 2\", controller 102
// and uses its output, because 2 is even, while 3 would not.
Slot slotOf (int n, int controllerId)
{
    return { "in " + juce::String (n), "out " + juce::String (n), controllerId, true, n % 2 == 0, false };
}

class SlotsFixture : public ::testing::Test
{
protected:
    SlotsFixture() { settingsManager.addProvider (provider); }
    ~SlotsFixture() override { settingsManager.removeProvider (provider); }

    juce::String slotInput (int i) const
    {
        // The local value must outlive the cast, since the custom part is reached through a
        // pointer into it. A slot holding another type makes the reference cast throw.
        const auto value = settingsManager.copyValue (marlowfen_engine::MarlowfenSettingsProvider::firstMidiControllerMapping + i);
        return dynamic_cast<const Slot&> (*value.getCustom()).getInputName();
    }

    // Declared before the manager, so the provider is destroyed after it.
    marlowfen_engine::MarlowfenSettingsProvider provider { 0, juce::File() };
    settings::SettingsManager settingsManager;
};

} // namespace midi_mapping_slots_test

using namespace midi_mapping_slots_test;

TEST_F (SlotsFixture, EveryMappingUpToTheLastSlotIsKeptAndNoneBeyond)
{
    // The counts 7, 8 and 9 surround the limit and 40 lies far past it. They grow because all
    // passes share one manager, so no pass finds slots left over from a longer one.
    for (const size_t count : { (size_t) 3, (size_t) 7, (size_t) 8, (size_t) 9, (size_t) 40 })
    {
        std::vector<Slot> mappings;

        for (size_t n = 0; n < count; ++n)
            mappings.push_back (slotOf ((int) n, 100 + (int) n));

        MidiMappingSlots::store (settingsManager, mappings, true);
        // The setting after the last slot is another one altogether.
        EXPECT_EQ (settingsManager.copyValue (marlowfen_engine::MarlowfenSettingsProvider::lastMidiControllerMapping + 1).getCustom(),
                   nullptr) << count;
        const auto restored = MidiMappingSlots::restore (settingsManager);
        // Storing 9 or 40 mappings gives back 8, the first ones in their order.
        ASSERT_EQ (restored.size(), std::min (count, (size_t) MidiMappingSlots::slotCount)) << count;

        for (size_t n = 0; n < restored.size(); ++n)
        {
            EXPECT_EQ (restored[n].getInputName(), "in " + juce::String ((int) n)) << count;
            EXPECT_EQ (restored[n].getControllerId(), 100 + (int) n) << count;
            EXPECT_EQ (restored[n].getUseOutput(), n % 2 == 0) << count;
        }
    }
}

TEST_F (SlotsFixture, AMappingWithoutControllerLeavesItsSlotAndNothingIsWrittenBeforeTheSetUp)
{
    MidiMappingSlots::store (settingsManager, { slotOf (0, 5), slotOf (1, 6) }, true);
    // Controller 0 counts as none: slot 0 keeps \"in 0\", and the second mapping still goes to
    // slot 1 instead of moving up.
    MidiMappingSlots::store (settingsManager, { slotOf (7, 0), slotOf (8, 9) }, true);
    EXPECT_EQ (slotInput (0), "in 0");
    EXPECT_EQ (slotInput (1), "in 8");

    // With the flag false nothing is written, so even an empty list leaves the slots as they were.
    MidiMappingSlots::store (settingsManager, {}, false);
    EXPECT_EQ (slotInput (1), "in 8");

    // An output alone is a mapping to restore.
    MidiMappingSlots::store (settingsManager, { Slot ({}, "out only", 3, false, true, false) }, true);
    const auto restored = MidiMappingSlots::restore (settingsManager);
    // Slot 1 still held \"in 8\" before this store, so a single result shows that slots beyond a
    // shorter list are no longer restored.
    ASSERT_EQ (restored.size(), 1u);
    EXPECT_EQ (restored[0].getOutputName(), "out only");
}
