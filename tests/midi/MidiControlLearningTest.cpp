#include "control/ControlCenter.h"
#include "control/midi/MidiPresetRegistry.h"
#include "mapping/control/ControllerFactory.h"
#include "mapping/learning/ControlLearning.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/SkinSourceFile.h"
#include "midi/controllers/MidiControllerList.h"
#include "midi/device/JackMidiDevices.h"
#include "midi/event/MidiEventText.h"
#include "midi/learning/MidiLearningLink.h"
#include "midi/presets/BuiltInMidiPresets.h"
#include "midi/setup/MidiSetup.h"
#include "platform/x11/X11QueuedEvents.h"
#include "tests/mapping/KeyboardDeck.h"
#include "tests/midi/JackMidiPeer.h"
#include "tests/support/JackServer.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace midi_control_learning_test
{

using juce::MidiMessage;

/** Runs a program of the X tools and waits for it. */
bool run (const juce::StringArray& command)
{
    juce::ChildProcess process;
    return process.start (command) && process.waitForProcessToFinish (10000) && process.getExitCode() == 0;
}

/** Three cells of 200 by 100: Fire (a trigger button), Play, and a Level cell that may not be learnt. */
const char* const skinText = R"(<application><head><style>
      <cell width="200" height="100" xPositionning="left"/>
    </style></head><body>
      <block id="fireCell" class="cell" onClickControlAddressOut="fam(Deck)[0x1].Fire" mappingHint="Trigger Button"/>
      <block id="playCell" class="cell" onMouseUpControlAddressOut="fam(Deck)[0x1].Play"/>
      <block id="levelCell" class="cell" controlAddress="fam(Deck)[0x1].Level" learnable="false"/>
    </body></application>)";

/** Another program on a private JACK server is a MIDI controller that the set-up gives a mapping;
    control learning learns on it over a skin shown on the test display. */
class MidiControlLearningTest : public ::testing::Test
{
protected:
    // The program's watch over the X events another call read first, as the program starts it.
    platform::X11QueuedEvents queuedEvents;

    static bool arrives (const std::function<bool()>& condition) { return test_support::runMessageLoopUntil (condition, 60000); }

    void SetUp() override
    {
        ASSERT_TRUE (server.isRunning());
        ASSERT_TRUE (devices.isConnected());
        ASSERT_TRUE (peer.isOpen());

        if (auto* registry = midi::MidiPresetRegistry::getInstance(); registry->getNumPresets() == 0)
        {
            std::uint64_t id = 1;
            midi::addBuiltInMidiPresets (*registry, id);
        }

        control::ControllerFactory::getInstance()->initialise (folder);
        centre.addControllable (deck);
        centre.setAliasTranslator (&aliases);
        centre.setFirstCommandTarget (learning.get());
        learning->setNextControllable (&deck);
        inputs.setAutoOpen (true);
        inputs.scan();
        ASSERT_TRUE (arrives ([&] { return setup.getNumMappings() == 1 && setup.getMapping (0)->isPlugged(); }));
        // The device's port is connected at once but carried from a later cycle on: a note played
        // before would go through the graph without it.
        ASSERT_TRUE (arrives ([&] { return peer.isOutputConnected(); }));

        folder.getChildFile ("skin").createDirectory();
        folder.getChildFile ("skin/application.xml").replaceWithText (skinText);
        window.setBounds (0, 0, 600, 100);
        window.addToDesktop (0);
        window.setVisible (true);
        manager().initialise (&window);
        ASSERT_EQ (manager().loadApplication (&source, true, false, true), maquillage::LayoutManager::loaded);
    }

    void TearDown() override
    {
        link = nullptr;
        centre.setFirstCommandTarget (&deck);
        learning = nullptr;
        window.removeFromDesktop();
        maquillage::LayoutManager::deleteInstance();
        folder.deleteRecursively();
    }

    static maquillage::LayoutManager& manager() { return maquillage::LayoutManager::getInstance(); }

    /** Moves the X pointer to the middle of the skin element and waits until the toolkit has seen it there. */
    bool pointAt (const juce::String& id)
    {
        const auto centrePoint = manager().findComponent (id)->getScreenBounds().getCentre();
        const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
        return run ({ "/usr/bin/xdotool", "mousemove", juce::String (centrePoint.x), juce::String (centrePoint.y) })
               && test_support::runMessageLoopUntil ([&] { return mouse.getScreenPosition().roundToInt() == centrePoint; });
    }

    /** The preset of the command's first mapping on the device; empty for none. */
    juce::String presetOf (const control::ControlAddress& target) const
    {
        auto& set = setup.getMapping (0)->getEventMappingSet();
        mapping::PresetSettings settings;
        return set.getMappingOptions (set.makeMapping (target), 0, settings) ? settings.getPresetName() : juce::String();
    }

    const juce::File folder = test_support::createUniqueTempFolder ("midi-control-learning-");
    test_support::JackServer server;
    midi::JackMidiDevices devices { "calderwave", server.getName() };
    midi_test::JackMidiPeer peer { server.getName(), "controller" };
    midi::MidiInputs inputs { devices };
    control::ControlCenter centre;
    mapping_test::KeyboardDeck deck;
    mapping_test::DeckAliases aliases { deck };
    midi::MidiSetup setup { inputs, centre };
    juce::Component window;
    maquillage::SkinSourceFile source { folder.getChildFile ("skin").getFullPathName(), -1 };
    int toldNoDevice = 0;
    core::Ref<mapping::ControlLearning> learning { new mapping::ControlLearning (
        centre, manager(), { [] (const juce::StringArray&, std::function<void (int)>) {}, [this] { ++toldNoDevice; } }) };
    std::unique_ptr<midi::MidiLearningLink> link;
};

TEST_F (MidiControlLearningTest, PointingAtACellAndPlayingANoteLearnsIt)
{
    if (! juce::File ("/usr/bin/xdotool").existsAsFile())
        GTEST_SKIP() << "xdotool is not installed";

    EXPECT_EQ (learning->getPluggedControllerCount(), 0);
    link = std::make_unique<midi::MidiLearningLink> (*learning, setup);
    EXPECT_EQ (learning->getPluggedControllerCount(), 1) << "the set-up's device is counted";

    learning->setLayerShown (true);
    ASSERT_TRUE (learning->isLayerShown());
    EXPECT_EQ (toldNoDevice, 0);
    auto* device = learning->getSelectedController();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getDeviceName(), peer.getOutputPortName());
    const auto mapping = setup.getMapping (0);
    EXPECT_NE (mapping->getController(), nullptr) << "what is learnt has a controller to be saved with";

    ASSERT_TRUE (pointAt ("fireCell"));
    ASSERT_TRUE (arrives ([&] { return mapping->getSingleEventLearner() != nullptr; }));
    peer.send (MidiMessage::noteOn (1, 40, (std::uint8_t) 100));
    ASSERT_TRUE (arrives ([&] { return presetOf (deck.fire) == "Trigger Button"; }));
    EXPECT_TRUE (device->describeCapture().isNotEmpty());

    // A cell that may not be learnt ends the run; the mapping stays.
    ASSERT_TRUE (pointAt ("levelCell"));
    ASSERT_TRUE (arrives ([&] { return mapping->getSingleEventLearner() == nullptr; }));
    learning->setLayerShown (false);
    EXPECT_EQ (presetOf (deck.fire), "Trigger Button");

    const auto before = deck.fired;
    peer.send (MidiMessage::noteOn (1, 40, (std::uint8_t) 100));
    ASSERT_TRUE (arrives ([&] { return deck.fired > before; }));

    // The program started again finds the note on the controller that was made for the device.
    const auto controller = mapping->getController();
    mapping->writeBackNow();
    controller->getDocument().saveNow();
    midi::createMidiControllerList ({}, true);
    core::Ref<midi::MidiControllerMapping> fresh (new midi::MidiControllerMapping (centre, inputs));
    fresh->setController (midi::midiControllerList->findById (controller->getDocument().getId()));
    midi::deleteMidiControllerList();
    ASSERT_NE (fresh->getController(), nullptr);
    auto& set = fresh->getEventMappingSet();
    auto entry = set.makeMapping (deck.fire);
    ASSERT_TRUE (set.getMapping (entry, 0));
    EXPECT_EQ (midi::describeEvent (*dynamic_cast<const midi::MidiEvent*> (entry.getFirstEvent()), true),
               midi::describeEvent (midi::MidiEvent (MidiMessage::noteOn (1, 40, (std::uint8_t) 100)), true));
    EXPECT_EQ (set.getMappingName (entry, 0), "Trigger Button") << "named after the cell's hint";
}

} // namespace midi_control_learning_test
