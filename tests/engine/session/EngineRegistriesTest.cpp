#include "control/ControlCenter.h"
#include "control/ControllerMapping.h"
#include "control/midi/MidiPresetRegistry.h"
#include "engine/session/EngineRegistries.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace engine_registries_tests
{

using namespace marlowfen_engine;

/** Counts its deletions: a preset deleted twice, or never, shows. */
struct CountedPreset : midi::MidiMappingPreset
{
    explicit CountedPreset (int& deletionCount) : MidiMappingPreset (nextPresetId(), "Counted"), deletions (deletionCount) {}
    ~CountedPreset() override { ++deletions; }
    int& deletions;
};

struct KeyboardMapping : control::ControllerMapping
{
    // Kind 0 is the one whose count is checked after shutdown.
    int getKind() const override { return 0; }
    juce::Array<juce::KeyPress> getKeyPressesFor (const control::ControlAddress&) const override { return {}; }
};

/** Stands for the keyboard presets: takes three ids at start and counts its deletions. */
struct KeyboardPresets
{
    KeyboardPresets()
    {
        // The first hook runs at start-up and draws ids from the function it is given; the second
        // runs at shutdown. Both hold this object's address, so the destructor replaces them with
        // empty ones.
        setKeyboardPresetHooks ({ [this] (lube::Id (*nextId)()) { for (int i = 0; i < 3; ++i) ids.push_back (nextId()); },
                                  [this] { ++deletions; } });
    }

    ~KeyboardPresets() { setKeyboardPresetHooks ({}); }

    std::vector<lube::Id> ids;
    int deletions = 0;
};

struct EngineRegistriesTest : ::testing::Test
{
    EngineRegistriesTest() { buildEngineRegistries (folder); }
    // Also runs after tests that have shut down themselves, so a repeated shutdown has to be
    // harmless.
    ~EngineRegistriesTest() override
    {
        shutdownEngineRegistries();
        folder.deleteRecursively();
    }

    // As a member it is built before the constructor's body starts the registries, and destroyed
    // after the destructor's body has shut them down. Its hooks are therefore in place for both.
    KeyboardPresets keyboard;

    const juce::File folder = test_support::createUniqueTempFolder ("engine-registries-");
};

TEST_F (EngineRegistriesTest, StartUpMakesTheCrashFolderAnEmptyMidiRegistryAndTheKeyboardPresets)
{
    const auto crashes = folder.getChildFile ("Crashes");
    struct stat info {};
    ASSERT_EQ (stat (crashes.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISDIR (info.st_mode));
    // The mask keeps the permission bits only: full rights for the owner, none for group or
    // others.
    EXPECT_EQ (info.st_mode & 0777, 0700u) << "crash reports are the user's alone";
    ASSERT_NE (midi::MidiPresetRegistry::getInstance(), nullptr);
    EXPECT_EQ (midi::MidiPresetRegistry::getInstance()->getNumPresets(), 0);
    EXPECT_EQ (keyboard.ids, (std::vector<lube::Id> { lube::Id (1), lube::Id (2), lube::Id (3) }));
}

TEST_F (EngineRegistriesTest, PresetIdsCountFromOneAgainAtEachStartUp)
{
    EXPECT_EQ (nextPresetId(), lube::Id (4)) << "after the keyboard presets' three";
    EXPECT_EQ (nextPresetId(), lube::Id (5));

    shutdownEngineRegistries();
    EXPECT_EQ (keyboard.deletions, 1);
    // The second start-up uses the same folder, where "Crashes" already exists.
    buildEngineRegistries (folder);
    // The ids list is not cleared between start-ups. It now holds 1, 2, 3 twice, and a last value
    // of 3 shows that counting began again.
    EXPECT_EQ (keyboard.ids.back(), lube::Id (3));
    EXPECT_EQ (nextPresetId(), lube::Id (4));
}

TEST_F (EngineRegistriesTest, ShutdownDeletesThePresetsAndClearsMappingsOnceOnly)
{
    control::ControlCenter centre;
    centre.addControllerMapping (core::Ref<control::ControllerMapping> (new KeyboardMapping()));
    int deletions = 0;
    // The registry takes ownership. The preset refers to the local counter, so it must be gone
    // before the test returns; the shutdown below sees to that.
    midi::MidiPresetRegistry::getInstance()->add (std::make_unique<CountedPreset> (deletions));

    shutdownEngineRegistries();
    EXPECT_EQ (deletions, 1);
    EXPECT_EQ (centre.getControllerMappingCount (0), 0);

    shutdownEngineRegistries();
    EXPECT_EQ (deletions, 1);
}

// Works without the fixture, since start-up must be given a path that is a plain file. No folder
// can be made beneath it, yet the MIDI registry must still appear. The keyboard hooks are empty
// here.
TEST (EngineRegistriesWithoutFolder, AFolderThatCannotBeMadeDoesNotStopTheStartUp)
{
    const auto blocker = test_support::createUniqueTempFolder ("engine-registries-file-");
    const auto notAFolder = blocker.getChildFile ("file");
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));

    buildEngineRegistries (notAFolder);
    EXPECT_NE (midi::MidiPresetRegistry::getInstance(), nullptr);
    shutdownEngineRegistries();
    blocker.deleteRecursively();
}

} // namespace engine_registries_tests
