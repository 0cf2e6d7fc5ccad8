#include "mapping/ChipPinListener.h"
#include "mapping/midi/MidiEventDispatch.h"
#include "mapping/midi/MidiEventFilter.h"
#include "mapping/midi/MidiEventGenerator.h"
#include "mapping/midi/MidiEventSource.h"
#include "mapping/midi/MidiEventValueRetriever.h"

#include "base/core/Ref.h"

#include <gtest/gtest.h>

#include <optional>

namespace midi_event_chips_test
{

using juce::MidiMessage;
using midi::MidiEvent;

/** Counts the propagated stores of the output pins it listens to. */
struct Stores : mapping::ChipPinListener
{
    explicit Stores (const mapping::Chip& chip)
    {
        for (const auto& name : { "trigger", "logic", "normal", "timeStamp", "outgoing", "midiValue", "hiResMidiValue", "output" })
            if (auto* pin = chip.getOutput (name))
            {
                pins.push_back (pin);
                pin->addListener (this);
            }
    }

    ~Stores()
    {
        for (auto* pin : pins)
            pin->removeListener (this);
    }

    void pinChanged (mapping::ChipPin* pin) override { ++counts[pin]; }
    int of (mapping::ChipPin* pin) { return std::exchange (counts[pin], 0); }

    std::vector<mapping::ChipPin*> pins;
    std::map<mapping::ChipPin*, int> counts;
};

template <typename Pin>
auto valueOf (const mapping::Chip& chip, const char* name) { return static_cast<Pin*> (chip.getOutput (name))->get(); }

MidiEvent at (MidiMessage message, double seconds)
{
    message.setTimeStamp (seconds);
    return MidiEvent (message);
}

TEST (MidiEventChipsTest, DispatchTurnsEventsIntoNoteStatesValuesAndTriggers)
{
    struct Case
    {
        const char* name;
        MidiEvent event;
        bool centred = false;
        const char* range = "64 64";
        bool asNote = false;
        std::optional<bool> logic = std::nullopt;
        std::optional<float> normal = std::nullopt;
        int triggers = 0;
    };

    const Case cases[] = {
        { "note on", MidiEvent (MidiMessage::noteOn (1, 60, (juce::uint8) 1)), false, "64 64", false, true },
        { "silent note on", MidiEvent (MidiMessage::noteOn (1, 60, (juce::uint8) 0)), false, "64 64", false, false },
        { "note off", MidiEvent (MidiMessage::noteOff (1, 60, (juce::uint8) 64)), false, "64 64", false, false },
        { "controller at its top", MidiEvent (MidiMessage::controllerEvent (1, 7, 127)), false, "64 64", false, {}, 1.0f },
        { "controller at zero", MidiEvent (MidiMessage::controllerEvent (1, 7, 0)), false, "64 64", false, {}, 0.0f },
        { "centred controller at 64", MidiEvent (MidiMessage::controllerEvent (1, 7, 64)), true, "64 64", false, {}, 0.5f },
        { "centred controller at 65", MidiEvent (MidiMessage::controllerEvent (1, 7, 65)), true, "64 64", false, {}, 65.0f / 127.0f },
        { "centre range clamped to a byte", MidiEvent (MidiMessage::controllerEvent (1, 7, 127)), true, "100 1000", false, {}, 0.5f },
        { "controller as a note", MidiEvent (MidiMessage::controllerEvent (1, 7, 3)), false, "64 64", true, true },
        { "controller at zero as a note", MidiEvent (MidiMessage::controllerEvent (1, 7, 0)), false, "64 64", true, false },
        { "wheel at its centre", MidiEvent (MidiMessage::pitchWheel (1, 8192)), true, "64 64", false, {}, 0.5f },
        { "wheel past its centre", MidiEvent (MidiMessage::pitchWheel (1, 8193)), true, "64 64", false, {}, 8193.0f / 16383.0f },
        { "wheel inside another range", MidiEvent (MidiMessage::pitchWheel (1, 64)), true, "60 68", false, {}, 0.5f },
        { "wheel outside another range", MidiEvent (MidiMessage::pitchWheel (1, 8192)), true, "60 68", false, {}, 8192.0f / 16383.0f },
        { "negative bounds read unsigned", MidiEvent (MidiMessage::pitchWheel (1, 16383)), true, "-1 -1", false, {}, 16383.0f / 16383.0f },
        { "wheel not centred", MidiEvent (MidiMessage::pitchWheel (1, 8192)), false, "64 64", false, {}, 8192.0f / 16383.0f },
        { "wheel as a note", MidiEvent (MidiMessage::pitchWheel (1, 0)), false, "64 64", true, false },
        { "fourteen-bit pair", MidiEvent (MidiMessage::controllerEvent (1, 39, 127), MidiEvent (MidiMessage::controllerEvent (1, 7, 127))),
          false, "64 64", false, {}, 1.0f },
        { "program change", MidiEvent (MidiMessage::programChange (1, 5)), false, "64 64", false, {}, {}, 1 },
        { "aftertouch gives only its time", MidiEvent (MidiMessage::channelPressureChange (1, 5)) },
    };

    for (const auto& c : cases)
    {
        core::Ref<midi::MidiEventDispatch> chip (new midi::MidiEventDispatch());
        ASSERT_TRUE (chip->getInput ("useCenteredCCandPW")->setFromString (c.centred ? "on" : "off", false));
        ASSERT_TRUE (chip->getInput ("centerCCandPWvalueRange")->setFromString (c.range, false));
        ASSERT_TRUE (chip->getInput ("interpretCCasNote")->setFromString (c.asNote ? "on" : "off", false));
        Stores stores (*chip);
        auto event = c.event;
        static_cast<midi::MidiEventPin*> (chip->getInput ("incoming"))->set (MidiEvent (event));

        EXPECT_EQ (stores.of (chip->getOutput ("timeStamp")), 1) << c.name;
        EXPECT_EQ (stores.of (chip->getOutput ("logic")), c.logic ? 1 : 0) << c.name;
        EXPECT_EQ (stores.of (chip->getOutput ("normal")), c.normal ? 1 : 0) << c.name;
        EXPECT_EQ (stores.of (chip->getOutput ("trigger")), c.triggers) << c.name;

        if (c.logic)
            EXPECT_EQ (valueOf<mapping::LogicPin> (*chip, "logic"), *c.logic) << c.name;
        if (c.normal)
            EXPECT_FLOAT_EQ (valueOf<mapping::NormalPin> (*chip, "normal"), *c.normal) << c.name;
    }
}

TEST (MidiEventChipsTest, DispatchReReadsTheHeldEventWhenASettingChanges)
{
    core::Ref<midi::MidiEventDispatch> chip (new midi::MidiEventDispatch());
    static_cast<midi::MidiEventPin*> (chip->getInput ("incoming"))->set (at (MidiMessage::controllerEvent (1, 7, 9), 1.5));
    EXPECT_DOUBLE_EQ (valueOf<mapping::DoublePin> (*chip, "timeStamp"), 1500.0);
    EXPECT_FLOAT_EQ (valueOf<mapping::NormalPin> (*chip, "normal"), 9.0f / 127.0f);

    ASSERT_TRUE (chip->getInput ("interpretCCasNote")->setFromString ("on", true));
    EXPECT_TRUE (valueOf<mapping::LogicPin> (*chip, "logic"));
}

TEST (MidiEventChipsTest, FilterPassesOnlyTheChosenKindNumberAndValue)
{
    struct Case
    {
        const char* command;
        int id;
        int value;
        bool ignoreId;
        bool ignoreValue;
        MidiEvent event;
        bool passes;
    };

    const MidiEvent highSeven (MidiMessage::controllerEvent (1, 7, 2));
    const Case cases[] = {
        { "Note", 60, 100, false, false, MidiEvent (MidiMessage::noteOn (1, 60, (juce::uint8) 100)), true },
        { "Note", 60, 0, false, false, MidiEvent (MidiMessage::noteOn (1, 60, (juce::uint8) 0)), true },
        { "Note", 61, 100, false, false, MidiEvent (MidiMessage::noteOn (1, 60, (juce::uint8) 100)), false },
        { "Note", 61, 100, true, false, MidiEvent (MidiMessage::noteOn (1, 60, (juce::uint8) 100)), true },
        { "Note", 60, 99, false, false, MidiEvent (MidiMessage::noteOn (1, 60, (juce::uint8) 100)), false },
        { "Note", 60, 99, false, true, MidiEvent (MidiMessage::noteOn (1, 60, (juce::uint8) 100)), true },
        { "Note OFF", 60, 0, false, false, MidiEvent (MidiMessage::noteOn (1, 60, (juce::uint8) 0)), true },
        { "Note ON", 60, 0, false, false, MidiEvent (MidiMessage::noteOn (1, 60, (juce::uint8) 0)), false },
        { "Note ON", 60, 0, true, true, MidiEvent (MidiMessage::noteOff (1, 60, (juce::uint8) 0)), false },
        { "Note OFF", 0, 0, true, true, MidiEvent (MidiMessage::controllerEvent (1, 7, 0)), false },
        { "CC", 7, 64, false, false, MidiEvent (MidiMessage::controllerEvent (1, 7, 64)), true },
        { "CC", 7, 64, false, false, MidiEvent (MidiMessage::noteOn (1, 7, (juce::uint8) 64)), false },
        { "CC", 7, 2 * 128 + 5, false, false, MidiEvent (MidiMessage::controllerEvent (1, 39, 5), highSeven), true },
        { "CC", 7, 5, false, false, MidiEvent (MidiMessage::controllerEvent (1, 39, 5), highSeven), false },
        { "CC", 0, 0, true, true, MidiEvent (MidiMessage::pitchWheel (1, 0)), false },
        { "Note", 0, 0, true, true, MidiEvent (MidiMessage::programChange (1, 0)), false },
        { "", 0, 0, true, true, MidiEvent (MidiMessage::controllerEvent (1, 1, 1)), true },   // nothing chosen: any note or controller
        { "", 0, 0, true, true, MidiEvent (MidiMessage::pitchWheel (1, 0)), false },
    };

    for (const auto& c : cases)
    {
        core::Ref<midi::MidiEventFilter> chip (new midi::MidiEventFilter());
        juce::String initial;
        ASSERT_TRUE (chip->getInput ("Command")->toString (initial));
        EXPECT_EQ (initial, "Note");

        auto* command = static_cast<mapping::EnumPin*> (chip->getInput ("Command"));
        command->assignIndex (juce::StringArray { "Note", "Note OFF", "Note ON", "CC" }.indexOf (c.command));
        static_cast<mapping::IntPin*> (chip->getInput ("Id"))->assign (c.id);
        static_cast<mapping::IntPin*> (chip->getInput ("Value"))->assign (c.value);
        static_cast<mapping::LogicPin*> (chip->getInput ("ignore Id"))->assign (c.ignoreId);
        static_cast<mapping::LogicPin*> (chip->getInput ("ignore Value"))->assign (c.ignoreValue);
        Stores stores (*chip);

        static_cast<midi::MidiEventPin*> (chip->getInput ("incoming"))->set (c.event);
        EXPECT_EQ (stores.of (chip->getOutput ("outgoing")), c.passes ? 1 : 0) << c.command << " " << c.id << " " << c.value;

        command->setIndex (command->getIndex());   // a setting changed: nothing passes again
        EXPECT_EQ (stores.of (chip->getOutput ("outgoing")), 0);
    }
}

TEST (MidiEventChipsTest, ValueRetrieverReadsVelocitiesAndControllerValues)
{
    core::Ref<midi::MidiEventValueRetriever> chip (new midi::MidiEventValueRetriever());
    auto& incoming = *static_cast<midi::MidiEventPin*> (chip->getInput ("incoming"));
    const auto midiValue = [&] { return (int) valueOf<mapping::UnsignedCharPin> (*chip, "midiValue"); };
    const auto hiRes = [&] { return (int) valueOf<mapping::UnsignedShortPin> (*chip, "hiResMidiValue"); };

    incoming.set (MidiEvent (MidiMessage::noteOn (1, 60, (juce::uint8) 127)));
    EXPECT_EQ (midiValue(), 127);
    incoming.set (MidiEvent (MidiMessage::controllerEvent (1, 39, 127), MidiEvent (MidiMessage::controllerEvent (1, 7, 127))));
    EXPECT_EQ (hiRes(), 16383);
    EXPECT_EQ (midiValue(), 127);   // left alone
    incoming.set (MidiEvent (MidiMessage::controllerEvent (1, 7, 3), MidiEvent::highByte));
    EXPECT_EQ (hiRes(), 16383);     // the high half alone is ignored
    incoming.set (MidiEvent (MidiMessage::controllerEvent (1, 7, 3)));
    EXPECT_EQ (midiValue(), 3);
    incoming.set (MidiEvent (MidiMessage::programChange (1, 9)));
    EXPECT_EQ (midiValue(), 0);
}

TEST (MidiEventChipsTest, GeneratorsShareOneSequenceAndSourcesPassTheirInputOn)
{
    core::Ref<midi::MidiEventGenerator> first (new midi::MidiEventGenerator()), second (new midi::MidiEventGenerator());
    const auto draw = [] (midi::MidiEventGenerator& chip) {
        chip.getInput ("input")->setFromString ({}, true);
        const auto& message = static_cast<midi::MidiEventPin*> (chip.getOutput ("output"))->get().getMessage();
        EXPECT_TRUE (message.isControllerOfType (1));
        EXPECT_EQ (message.getChannel(), 1);
        return message.getControllerValue();
    };

    // Whichever generator draws next takes the next number of the one sequence.
    juce::Random reference (1);
    std::vector<int> expected, drawn;

    for (int i = 0; i < 6; ++i)
    {
        expected.push_back (reference.nextInt (128));
        drawn.push_back (draw (i % 2 == 0 ? *first : *second));
    }

    // No other test of this program triggers a generator: the sequence starts at its seed here.
    EXPECT_EQ (drawn, expected);

    core::Ref<midi::MidiEventSource> source (new midi::MidiEventSource());
    Stores stores (*source);
    const MidiEvent note (MidiMessage::noteOn (2, 40, (juce::uint8) 9));
    source->setPrototypeEvent (note);
    EXPECT_EQ (stores.of (source->getOutput ("output")), 0);
    EXPECT_TRUE (source->getPrototypeEvent().isSameEvent (note));
    source->setInputEvent (note);
    EXPECT_EQ (stores.of (source->getOutput ("output")), 1);
    EXPECT_TRUE (static_cast<midi::MidiEventPin*> (source->getOutput ("output"))->get().isSameEvent (note));
}

} // namespace midi_event_chips_test
