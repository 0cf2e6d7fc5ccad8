#include "control/ControlCenter.h"
#include "mapping/control/ControllerFactory.h"
#include "midi/device/FakeMidiDevices.h"
#include "midi/mapping/MidiControllerMapping.h"
#include "midi/presets/BuiltInMidiPresets.h"
#include "tests/control/HandMadeAliases.h"
#include "tests/midi/Pads.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace learnt_fader_file_test
{

using juce::MidiMessage;

/** A fader box on the fake back end and the controller folder of a program run, kept in a folder
    of the test's own so that a second mapping can start over from the files alone. */
class LearntFaderFileTest : public ::testing::Test
{
protected:
    LearntFaderFileTest()
    {
        // Mapping files name their presets: the process-wide registry must hold them.
        if (auto* registry = midi::MidiPresetRegistry::getInstance(); registry->getNumPresets() == 0)
        {
            std::uint64_t id = 1;
            midi::addBuiltInMidiPresets (*registry, id);
        }

        control::ControllerFactory::getInstance()->initialise (folder);
        centre.addControllable (pads);
        centre.setFirstCommandTarget (&pads);
        aliases.addAlias ("pads.level", pads.level);
        centre.setAliasTranslator (&aliases);
        inputs.setAutoOpen (true);
        device = devices.plugInput ("Faders");
        inputs.scan();
        test_support::runPostedMessages();
    }

    ~LearntFaderFileTest() override
    {
        centre.setAliasTranslator (nullptr);
        folder.deleteRecursively();
    }

    /** A mapping bound to the fader box, as the set-up makes one at each start. */
    core::Ref<midi::MidiControllerMapping> bind()
    {
        core::Ref<midi::MidiControllerMapping> mapping (new midi::MidiControllerMapping (centre, inputs));
        mapping->getInputDeviceNamePin().set ("Faders");
        return mapping;
    }

    /** Moves the fader and waits until the level shows its place. */
    bool levelFollows (int value)
    {
        EXPECT_TRUE (devices.send (device, MidiMessage::controllerEvent (1, 9, value)));
        const auto wanted = value / 127.0;
        return test_support::runMessageLoopUntil ([&] { return std::abs (pads.levelValue - wanted) < 0.01; });
    }

    static juce::String written (const midi::MidiEventMappingSet& set)
    {
        juce::XmlElement element ("input-mappings");
        set.writeXml (element);
        return element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }

    /** The "input-mappings" element of a mapping file's text, on one line; empty when there is none. */
    static juce::String inputMappingsOf (const juce::String& text)
    {
        const auto document = juce::parseXML (text);
        const auto* controller = document != nullptr ? document->getChildByName ("controller") : nullptr;
        const auto* mappings = controller != nullptr ? controller->getChildByName ("mappings") : nullptr;
        const auto* input = mappings != nullptr ? mappings->getChildByName ("input-mappings") : nullptr;
        return input != nullptr ? input->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()) : juce::String();
    }

    const juce::File folder = test_support::createUniqueTempFolder ("midi-learnt-fader-");
    midi::FakeMidiDevices devices;
    midi::MidiInputs inputs { devices };
    control::ControlCenter centre;
    midi_test::Pads pads;
    control_test::HandMadeAliases aliases;
    juce::String device;
};

// What the user learns by moving a fader is in the controller's mapping file, which a separate XML
// tool accepts; the next run reads the same mappings back from it and the fader plays at once.
TEST_F (LearntFaderFileTest, AFaderLearntIsSavedCheckedAndPlaysAfterARestart)
{
    auto mapping = bind();
    mapping->makeEditable();
    const auto controller = mapping->getController();
    ASSERT_NE (controller, nullptr);

    mapping->beginLearningOn (pads.level, "Level fader");
    ASSERT_TRUE (devices.send (device, MidiMessage::controllerEvent (1, 9, 20)));
    auto& set = mapping->getEventMappingSet();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return set.countMappings (set.makeMapping (pads.level)) == 1; }));
    mapping->endLearning();
    ASSERT_TRUE (levelFollows (64));

    mapping->writeBackNow();
    controller->getDocument().saveNow();
    const auto file = controller->getDocument().getFile();
    ASSERT_TRUE (file.existsAsFile());
    juce::ChildProcess lint;
    ASSERT_TRUE (lint.start (juce::StringArray { "xmllint", "--noout", file.getFullPathName() }));
    EXPECT_EQ (lint.readAllProcessOutput(), "");
    EXPECT_EQ (lint.getExitCode(), 0u);
    const auto saved = file.loadFileAsString();
    EXPECT_TRUE (inputMappingsOf (saved).contains ("alias=\"pads.level\"")) << saved;
    const auto learnt = written (set);

    // The next run: nothing of this one but its files.
    mapping->setController ({});
    mapping = nullptr;
    const auto id = controller->getDocument().getId();
    auto* factory = control::ControllerFactory::getInstance();
    const auto again = factory->createCustomController (factory->getMappingFile (1, id), 1, false);
    ASSERT_NE (again, nullptr);
    const auto fresh = bind();
    fresh->setController (again);
    EXPECT_EQ (written (fresh->getEventMappingSet()), learnt);

    // Written back, the file is the one the first run saved, byte for byte.
    fresh->writeBackNow();
    again->getDocument().saveNow();
    EXPECT_EQ (file.loadFileAsString(), saved);

    ASSERT_TRUE (levelFollows (100));
    ASSERT_TRUE (levelFollows (0));
    fresh->setController ({});
}

} // namespace learnt_fader_file_test
