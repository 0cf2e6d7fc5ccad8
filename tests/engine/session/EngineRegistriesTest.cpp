#include "control/ControlCenter.h"
#include "control/ControllerMapping.h"
#include "control/midi/MidiPresetRegistry.h"
#include "engine/session/EngineRegistries.h"
#include "mapping/control/KeyboardPresetRegistry.h"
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
    int getKind() const override { return 0; }
    juce::Array<juce::KeyPress> getKeyPressesFor (const control::ControlAddress&) const override { return {}; }
};

struct EngineRegistriesTest : ::testing::Test
{
    EngineRegistriesTest() { buildEngineRegistries (folder); }
    ~EngineRegistriesTest() override
    {
        shutdownEngineRegistries();
        folder.deleteRecursively();
    }

    const juce::File folder = test_support::createUniqueTempFolder ("engine-registries-");
};

TEST_F (EngineRegistriesTest, StartUpMakesTheCrashFolderAndTheKeyboardPresets)
{
    const auto crashes = folder.getChildFile ("Crashes");
    struct stat info {};
    ASSERT_EQ (stat (crashes.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISDIR (info.st_mode));
    EXPECT_EQ (info.st_mode & 0777, 0700u) << "crash reports are the user's alone";
    ASSERT_NE (midi::MidiPresetRegistry::getInstance(), nullptr);
    ASSERT_NE (control::KeyboardPresetRegistry::getInstance(), nullptr);
    EXPECT_EQ (midi::MidiPresetRegistry::getInstance()->getNumPresets(), 0);
    const auto* keyboard = control::KeyboardPresetRegistry::getInstance();
    ASSERT_EQ (keyboard->size(), 8);
    EXPECT_EQ (keyboard->get (0)->getName(), "Trigger Button");
    EXPECT_EQ (keyboard->get (0)->getId(), lube::Id (1));
    EXPECT_EQ (keyboard->get (7)->getName(), "Direct Integer Button");
    EXPECT_EQ (nextPresetId(), lube::Id (9)) << "one counter for every kind of preset";
}

TEST_F (EngineRegistriesTest, TheMidiAndKeyboardRegistriesAreSeparateSingletons)
{
    auto* midiRegistry = midi::MidiPresetRegistry::getInstance();
    midiRegistry->add (std::make_unique<midi::MidiMappingPreset> (lube::Id (100), "Trigger"));
    EXPECT_EQ (control::KeyboardPresetRegistry::getInstance()->findByName ("Trigger"), nullptr);
    EXPECT_NE (control::KeyboardPresetRegistry::getInstance()->findByName ("Trigger Button"), nullptr);
    EXPECT_EQ (midiRegistry->findByName ("Trigger Button"), nullptr);
}

TEST_F (EngineRegistriesTest, PresetIdsCountFromOneAgainAtEachStartUp)
{
    EXPECT_EQ (nextPresetId(), lube::Id (9));
    EXPECT_EQ (nextPresetId(), lube::Id (10));

    shutdownEngineRegistries();
    buildEngineRegistries (folder);
    EXPECT_EQ (nextPresetId(), lube::Id (9));
}

TEST_F (EngineRegistriesTest, ShutdownDeletesThePresetsAndClearsMappingsOnceOnly)
{
    control::ControlCenter centre;
    centre.addControllerMapping (core::Ref<control::ControllerMapping> (new KeyboardMapping()));
    int deletions = 0;
    midi::MidiPresetRegistry::getInstance()->add (std::make_unique<CountedPreset> (deletions));

    shutdownEngineRegistries();
    EXPECT_EQ (deletions, 1);
    EXPECT_EQ (centre.getControllerMappingCount (0), 0);

    shutdownEngineRegistries();
    EXPECT_EQ (deletions, 1);
}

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
