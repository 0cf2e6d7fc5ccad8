#include "control/ControlCenter.h"
#include "control/Modifiable.h"
#include "control/StateChangeListener.h"
#include "mapping/control/ControllerFactory.h"
#include "midi/device/FakeMidiDevices.h"
#include "midi/mapping/MidiControllerMapping.h"
#include "midi/presets/BuiltInMidiPresets.h"
#include "tests/midi/Pads.h"
#include "tests/midi/StateFeedback.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>

namespace midi_controller_mapping_test
{

using namespace control;
using juce::MidiMessage;
using midi::MidiEvent;

/** A controller of its own, with the 14-bit switch text given and no mappings. */
core::Ref<Controller> controllerWithHiRes (const juce::String& hiRes)
{
    const auto text = R"(<main><version major="1" minor="0"/><controller kind="midi"><id ID="3"/><properties Model="Pad" HiRes=")" + hiRes
                      + R"("/><icon Data=""/><mappings><input-mappings/><output-mappings/></mappings></controller></main>)";
    return ControllerFactory::getInstance()->createBuiltinController (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

class MidiControllerMappingTest : public ::testing::Test
{
protected:
    MidiControllerMappingTest()
    {
        centre.addControllable (pads);
        centre.setFirstCommandTarget (&pads);
        std::uint64_t id = 1;
        midi::addBuiltInMidiPresets (presets, id);
        mapping->getEventMappingSet().setPresetRegistry (&presets);
    }

    midi::FakeMidiDevices devices;
    midi::MidiInputs inputs { devices };
    ControlCenter centre;
    midi_test::Pads pads;
    PresetRegistry<midi::MidiMappingPreset> presets;
    core::Ref<midi::MidiControllerMapping> mapping { new midi::MidiControllerMapping (centre, inputs) };
};

// The controller keeps the device's 14-bit switch: attaching one sets it, switching it is kept.
TEST_F (MidiControllerMappingTest, TheFourteenBitSwitchIsTheControllers)
{
    const std::pair<const char*, bool> cases[] = { { "on", true }, { "off", false }, { "", false }, { "maybe", false } };

    for (const auto& [text, on] : cases)
    {
        mapping->getHiResPin().set (! on);
        const auto controller = controllerWithHiRes (text);
        ASSERT_NE (controller, nullptr) << text;
        mapping->setController (controller);
        EXPECT_EQ (mapping->getHiResPin().get(), on) << text;

        mapping->getHiResPin().set (! on);
        EXPECT_EQ (controller->getDocument().getInfo().getProperty (ControllerInfo::hiRes), on ? "off" : "on") << text;
    }

    // Without a controller the switch stays as it is (the last case left it on).
    mapping->setController ({});
    EXPECT_TRUE (mapping->getHiResPin().get());
}

/** Logs what the centre's modifiers become. */
struct ModifierLog : Modifiable
{
    void modifierChanged (std::uint8_t channel, const ControlValue& value) override { entries.add ("M" + juce::String (channel) + "=" + value.toString()); }
    juce::String take() { return std::exchange (entries, {}).joinIntoString (", "); }
    juce::StringArray entries;
};

// A modifier this device's mappings do not drive is reset whenever they change, so that a device
// that lost its modifier button cannot leave a layer switched on.
TEST_F (MidiControllerMappingTest, ModifiersNoMappingDrivesAreReset)
{
    centre.defineModifier (2, "Layer", "Layer", ControlValue::Modifier);
    const ControlAddress layer (ModifierIndex (2));
    ModifierLog modifiers;
    centre.addModifiersListener (&modifiers);

    const auto setLayer = [&] { centre.dispatchCommand (ControlCommand (layer, ControlAction (ControlAction::setModifierType, ControlValue::modifier (3))), {}); };
    const auto map = [&] (const ControlAddress& target, const char* preset, int note) {
        EventMapping entry;
        entry.addCommand (ControlCommand (target));
        entry.addEvent (new MidiEvent (MidiMessage::noteOn (1, note, (std::uint8_t) 1)));
        mapping::PresetSettings settings;
        settings.setPreset (presets.findByName (preset));
        return mapping->getEventMappingSet().addMapping (entry, settings, -1);
    };

    setLayer();
    modifiers.take();
    ASSERT_TRUE (map (pads.play, "Holder Button", 36));
    EXPECT_EQ (modifiers.take(), "M2=0");

    ASSERT_TRUE (map (layer, "Direct Modifier Button", 37));
    setLayer();
    modifiers.take();
    ASSERT_TRUE (map (pads.loop, "Holder Button", 38));
    EXPECT_EQ (modifiers.take(), "");
    centre.removeModifiersListener (&modifiers);
}

/** Counts the states published for one address. */
struct StateCounter : StateChangeListener
{
    explicit StateCounter (const ControlAddress& a) : address (a) {}
    void stateChanged (const ControlState& state) override
    {
        if (state.address == address)
            ++count;
    }

    const ControlAddress address;
    std::atomic<int> count { 0 };
};

// A controller attached gets every state at once, so that its lamps show where the program stands.
TEST_F (MidiControllerMappingTest, AttachingAControllerRepublishesTheStates)
{
    StateCounter level (pads.level);
    centre.addListener (&level);
    mapping->setController (controllerWithHiRes ("off"));
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return level.count > 0; }));
    centre.removeListener (&level);
}

// The device's lamps show where the program stands as soon as its output is named with the output
// on, or switched on with a name, rather than staying dark or stale until each control next changes.
TEST_F (MidiControllerMappingTest, AnOutputNamedOrSwitchedOnShowsTheStates)
{
    devices.plugInput ("Pad", "hw");
    const auto output = devices.plugOutput ("Pad out", "hw");
    inputs.setAutoOpen (true);
    inputs.scan();
    midi::MidiSequence fader;
    fader.addEvent ({ MidiEvent (MidiMessage::controllerEvent (1, 7, 0)), true }, 0);
    mapping->getOutputMappingSet().setEntry (pads.level, {}, true, fader, {});
    midi_test::StateFeedback feedback (*mapping);
    centre.addListener (&feedback);
    // The values as they changed: the output shows the level again now and then.
    const auto changes = [&] {
        juce::StringArray values;

        for (const auto& message : devices.getSent (output))
            if (const juce::String value (message.getControllerValue()); values.isEmpty() || values[values.size() - 1] != value)
                values.add (value);

        return values;
    };
    const auto shown = [&] (int count) {
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return changes().size() >= count; }));
        return changes().joinIntoString (", ");
    };

    // Named while off, then switched on: the level as it stands, never published, comes first.
    pads.levelValue = 1.0;
    mapping->getOutputEnablingPin().set (false);
    mapping->getInputDeviceNamePin().set ("Pad");
    mapping->getOutputDeviceNamePin().set (inputs.getPairedOutputName ("Pad"));
    ASSERT_TRUE (mapping->isPlugged());
    EXPECT_FALSE (mapping->isOutputOpen()) << "a device switched off is closed";
    ASSERT_TRUE (test_support::runPostedMessages());
    mapping->getOutputEnablingPin().set (true);
    EXPECT_TRUE (mapping->isOutputOpen());
    ASSERT_EQ (shown (1), "127");
    pads.setLevel (0.0);
    ASSERT_EQ (shown (2), "127, 0");

    // Switched off and on again: the lamp shows the level as it stands, not as it was left.
    mapping->getOutputEnablingPin().set (false);
    ASSERT_TRUE (test_support::runPostedMessages());
    pads.levelValue = 1.0;
    mapping->getOutputEnablingPin().set (true);
    ASSERT_EQ (shown (3), "127, 0, 127");

    // Named again with the output on: the level as it stands now.
    pads.levelValue = 0.0;
    mapping->getOutputDeviceNamePin().set ({});
    mapping->getOutputDeviceNamePin().set (inputs.getPairedOutputName ("Pad"));
    EXPECT_EQ (shown (4), "127, 0, 127, 0");
    centre.removeListener (&feedback);
}

/** An output of the plug-in host's kind: no device of the system, found by its name. */
struct HostOutput : midi::VirtualMidiOut
{
    juce::String getName() const override { return "Host MIDI"; }
    void send (const juce::MidiBuffer& buffer) override { sent += buffer.getNumEvents(); }
    std::atomic<int> sent { 0 };
};

// The output's name may be a registered virtual output or the companion device, not only a device.
TEST_F (MidiControllerMappingTest, TheFeedbackGoesToAVirtualOutputOrTheCompanionByName)
{
    HostOutput host;
    midi::MidiMessageInvoker::registerVirtualOutput (&host);
    std::atomic<int> toCompanion { 0 };
    midi::MidiMessageInvoker::setCompanionSender ([&toCompanion] (const juce::MidiBuffer& buffer) { toCompanion += buffer.getNumEvents(); });
    midi::MidiSequence fader;
    fader.addEvent ({ MidiEvent (MidiMessage::controllerEvent (1, 7, 0)), true }, 0);
    mapping->getOutputMappingSet().setEntry (pads.level, {}, true, fader, {});
    midi_test::StateFeedback feedback (*mapping);
    centre.addListener (&feedback);

    mapping->getInputDeviceNamePin().set (midi::MidiEventQueue::companionName);
    ASSERT_TRUE (mapping->isPlugged()) << "the companion device is always there";
    mapping->getOutputDeviceNamePin().set ("Host MIDI");
    mapping->getOutputEnablingPin().set (true);
    EXPECT_TRUE (mapping->isOutputOpen());
    pads.setLevel (0.5);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return host.sent > 0; }));

    mapping->getOutputDeviceNamePin().set (midi::MidiMessageInvoker::companionName);
    EXPECT_FALSE (mapping->isOutputOpen()) << "the companion is no output of its own";
    const int hostSent = host.sent;
    pads.setLevel (1.0);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return toCompanion > 0; }));
    EXPECT_EQ (host.sent, hostSent);

    centre.removeListener (&feedback);
    midi::MidiMessageInvoker::setCompanionSender ({});
    midi::MidiMessageInvoker::unregisterVirtualOutput (&host);
}

} // namespace midi_controller_mapping_test
