/*
 * Checks how MIDI devices are listed, told apart by name, opened and paired with outputs, and
 * which byte sequences count as one message. Fake back ends take the place of hardware: a test
 * plugs ports in, opens them by their listed name and sends through the handle that plugging
 * returned. The ALSA list is built from made-up JUCE device entries, so no sequencer is needed.
 */
#include "midi/device/AlsaMidiDevices.h"
#include "midi/device/CombinedMidiDevices.h"
#include "midi/device/FakeMidiDevices.h"
#include "midi/device/MidiBytes.h"

#include <gtest/gtest.h>

namespace midi_device_layer_test
{

using midi::FakeMidiDevices;

// Joins name and identifier so that one comparison covers both, and the order of the list with
// them.
juce::StringArray namesOf (const midi::MidiDeviceList& devices)
{
    juce::StringArray names;

    for (const auto& device : devices)
        names.add (device.name + "|" + device.identifier);

    return names;
}

// Names and identifiers are counted separately, and the first use of each stays bare. The fourth
// device is the third "Pad" but the first "B", so it becomes "Pad (3)" with its identifier
// unchanged.
TEST (MidiDeviceLayer, RepeatedNamesAndIdentifiersAreNumberedInListOrder)
{
    midi::MidiDeviceList devices { { "Pad", "A", "" }, { "Keys", "0", "" }, { "Pad", "A", "" }, { "Pad", "B", "" }, { "Keys", "0", "" } };
    midi::numberRepeatedNames (devices);
    EXPECT_EQ (namesOf (devices), juce::StringArray ({ "Pad|A", "Keys|0", "Pad (2)|A (2)", "Pad (3)|B", "Keys (2)|0 (2)" }));
}

TEST (MidiDeviceLayer, TwoIdenticalControllersAreListedAndOpenedApart)
{
    FakeMidiDevices devices;
    const auto first = devices.plugInput ("Pad");
    const auto second = devices.plugInput ("Pad");
    EXPECT_EQ (devices.getInputs()[1].name, "Pad (2)");

    struct Counter : juce::MidiInputCallback
    {
        int count = 0;
        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override { ++count; }
    } one, two;

    auto portOne = devices.openInput ("Pad", one);
    auto portTwo = devices.openInput ("Pad (2)", two);
    ASSERT_TRUE (portOne != nullptr && portTwo != nullptr);
    EXPECT_EQ (devices.openInput ("Pad (3)", one), nullptr);

    portOne->start();
    portTwo->start();
    // The counts are read straight after the send, with no message loop in between, so the fake
    // must call the handler before send returns.
    devices.send (second, juce::MidiMessage::noteOn (1, 60, 0.5f));
    EXPECT_EQ (one.count, 0);
    EXPECT_EQ (two.count, 1);

    // A stopped port takes nothing more, which send reports as false; the other port of the same
    // name is still started and still receives.
    portTwo->stop();
    EXPECT_FALSE (devices.send (second, juce::MidiMessage::noteOn (1, 60, 0.5f)));
    EXPECT_TRUE (devices.send (first, juce::MidiMessage::noteOn (1, 60, 0.5f)));
}

TEST (MidiDeviceLayer, PairedOutputIsTheGroupsFirstOutputElseTheNameRewritten)
{
    FakeMidiDevices devices;
    devices.plugInput ("Controller A", "hw1");
    // Plugged before the right output and in another group, so taking the first output of the
    // whole list would give the wrong answer.
    devices.plugOutput ("Something else", "hw0");
    devices.plugOutput ("Controller A out", "hw1");

    // Only the first name belongs to a plugged input and pairs by group. The others are rewritten
    // by their last word, keeping its case; mixed forms such as "iN", a bare "in" and an empty
    // name come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        { "Controller A", "Controller A out" },
        { "LAUNCH IN", "LAUNCH OUT" },
        { "launch in", "launch out" },
        { "Launch In", "Launch Out" },
        { "Keys Input", "Keys Output" },
        { "KEYS INPUT", "KEYS OUTPUT" },
        { "Pad iN", "Pad iN" },
        { "Pad InPut", "Pad InPut" },
        { "in", "in" },
        { "", "" },
    };

    for (const auto& [input, output] : cases)
        EXPECT_EQ (devices.getPairedOutputName (input), output) << input;
}

TEST (MidiDeviceLayer, EachPortOfADeviceOfSeveralPairsWithItsOwnOutput)
{
    // A JACK client lists its ports in port order, outputs named apart from inputs.
    FakeMidiDevices devices;
    devices.plugInput ("mixer:midi_capture_1", "mixer");
    devices.plugInput ("mixer:midi_capture_2", "mixer");
    devices.plugInput ("mixer:port 3 in", "mixer");
    devices.plugInput ("mixer:midi_capture_4", "mixer");
    // With "port 3 out" in second place, list position and port number disagree: capture_2 gets
    // the second output, not playback_2. The third input would get playback_2 by position, so its
    // result shows that the name match goes first.
    devices.plugOutput ("mixer:midi_playback_1", "mixer");
    devices.plugOutput ("mixer:port 3 out", "mixer");
    devices.plugOutput ("mixer:midi_playback_2", "mixer");

    const std::pair<const char*, const char*> cases[] = {
        { "mixer:midi_capture_1", "mixer:midi_playback_1" },
        { "mixer:midi_capture_2", "mixer:port 3 out" },   // the second output: the place decides
        { "mixer:port 3 in", "mixer:port 3 out" },        // the name decides before the place
        { "mixer:midi_capture_4", "mixer:midi_playback_2" }, // more inputs than outputs: the last
    };

    for (const auto& [input, output] : cases)
        EXPECT_EQ (devices.getPairedOutputName (input), output) << input;
}

TEST (MidiDeviceLayer, CombinedBackEndsListSideBySideOpenThroughTheirOwnAndPairWithinThem)
{
    auto alsa = std::make_unique<FakeMidiDevices>();
    auto jack = std::make_unique<FakeMidiDevices>();
    // Ownership moves into the combined devices below; these plain pointers keep the fakes within
    // reach for plugging and sending, and are good only as long as the combined object holds them.
    auto* first = alsa.get();
    auto* second = jack.get();
    first->plugInput ("Pad", "20");
    first->plugOutput ("Pad out", "20");
    const auto jackPad = second->plugInput ("Pad", "20");
    second->plugOutput ("Pad", "20");
    std::vector<std::unique_ptr<midi::MidiDeviceLayer>> layers;
    layers.push_back (std::move (alsa));
    layers.push_back (std::move (jack));
    midi::CombinedMidiDevices devices (std::move (layers));

    const auto inputs = devices.getInputs();
    ASSERT_EQ (inputs.size(), 2u);
    EXPECT_EQ (inputs[0].name, "Pad");
    EXPECT_EQ (inputs[1].name, "Pad (2)") << "a name both back ends use is told apart";
    EXPECT_EQ (devices.getPairedOutputName ("Pad"), "Pad out");
    // "Pad (2)" exists only in the combined list and has to be turned back into the second back
    // end's own "Pad" before pairing. Outputs are numbered apart from inputs, so the only output
    // called "Pad" keeps its bare name.
    EXPECT_EQ (devices.getPairedOutputName ("Pad (2)"), "Pad") << "the same group number of another back end is another device";

    struct Counter : juce::MidiInputCallback
    {
        int count = 0;
        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override { ++count; }
    } heard;

    auto port = devices.openInput ("Pad (2)", heard);
    ASSERT_NE (port, nullptr);
    port->start();
    EXPECT_TRUE (second->send (jackPad, juce::MidiMessage::noteOn (1, 60, 0.5f)));
    EXPECT_EQ (heard.count, 1);
    EXPECT_NE (devices.openOutput ("Pad"), nullptr);
    EXPECT_EQ (devices.openOutput ("Pad (3)"), nullptr);
}

TEST (MidiDeviceLayer, AlsaListLeavesOutSystemAndThroughPortsAndGroupsByClient)
{
    juce::Array<juce::MidiDeviceInfo> found;

    // The first element's std::pair sets the type of the whole list, and the plain braces after it
    // are converted to that type. Of the five entries two remain: clients 0 and 14 and the
    // nameless port are left out.
    for (const auto& [name, identifier] : { std::pair { "Timer", "0-0" }, { "Midi Through Port-0", "14-0" },
                                            { "Launch MIDI 1", "24-0" }, { "Launch MIDI 2", "24-1" }, { "", "25-0" } })
        found.add (juce::MidiDeviceInfo (name, identifier));

    const auto list = midi::AlsaMidiDevices::fromJuceDevices (found);
    // Asserted rather than expected, because the lines below index into the list.
    ASSERT_EQ (list.size(), 2u);
    EXPECT_EQ (list[0].name, "Launch MIDI 1");
    EXPECT_EQ (list[1].group, "24");
}

TEST (MidiDeviceLayer, WellFormedMessagesOnly)
{
    struct Case
    {
        std::vector<std::uint8_t> bytes;
        bool wellFormed;
    };

    // The status fixes the length: 0x90 takes two data bytes, 0xc0 and 0xd3 one, 0xf8 none. Data
    // must stay below 0x80, and a SysEx must end in 0xf7. Running status is refused here, so a
    // message starting with 0x3c fails. The empty row may pass a null pointer with size zero,
    // which has to give false.
    const Case cases[] = {
        { { 0x90, 60, 100 }, true },
        { { 0x90, 60 }, false },
        { { 0x90, 60, 100, 1 }, false },
        { { 0x90, 0x80, 100 }, false },
        { { 0x3c, 60, 100 }, false },
        { { 0xc0, 5 }, true },
        { { 0xd3, 5 }, true },
        { { 0xe0, 0, 64 }, true },
        { { 0xf8 }, true },
        { { 0xfe }, true },
        { { 0xf4 }, false },
        { { 0xf7 }, false },
        { { 0xf0, 0x7e, 0x7f, 0xf7 }, true },
        { { 0xf0, 0x7e, 0x90, 0xf7 }, false },
        { { 0xf0, 0x7e }, false },
        { {}, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (midi::isWellFormedMidi (c.bytes.data(), c.bytes.size()), c.wellFormed)
            << juce::String::toHexString (c.bytes.data(), (int) c.bytes.size());
}

} // namespace midi_device_layer_test
