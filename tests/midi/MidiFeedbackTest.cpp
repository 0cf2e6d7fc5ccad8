/*
 * Checks outgoing MIDI from the pin upwards: how messages batch on a MidiBufferPin, how a
 * MidiSequence turns a value or the passing of time into messages, and how a MidiOutMappingSet
 * picks sequences for published states. Messages travel from a sequence or a set into an output
 * pin, wait there for the message thread, and reach a Recorder, which keeps each batch as hex text
 * for the tests to compare. Queued output must therefore be delivered before it is read, and
 * reading empties the recorder. The mapping set tests also rely on the kind of modifier channel 1,
 * which is shared state that their fixture sets and puts back.
 */
#include "base/vice/SlowBlinker.h"
#include "control/ControlCenter.h"
#include "midi/event/MidiEventKey.h"
#include "midi/output/MidiOutMappingSet.h"
#include "midi/output/MidiSequence.h"
#include "tests/midi/Pads.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace midi_feedback_test
{

using juce::MidiMessage;
using midi::MidiEvent;
using midi::MidiSequence;
using Mode = MidiSequence::Mode;

/** Keeps every batch that reaches its input, as "90 24 7F" texts; it may add a message to another
    pin while a batch propagates. */
class Recorder : public mapping::Chip
{
public:
    // The member initialisers run before this body, so input already exists when it is registered.
    Recorder() { addInput ("midiBuffer", input, {}); }

    void process (mapping::ChipPin*) override
    {
        juce::StringArray batch;

        for (const auto metadata : input->getBuffer())
            batch.add (juce::String::toHexString (metadata.data, metadata.numBytes).toUpperCase());

        // Each delivery adds one entry, so in the final text a comma parts the messages of a batch
        // and a bar parts the batches.
        batches.add (batch.joinIntoString (", "));

        // The pointer is a one-shot flag. It is cleared before the message is added, because that
        // message comes back here as a batch of its own and would otherwise add another one each
        // time. source must be set before the flag is.
        if (std::exchange (addWhilePropagating, nullptr) != nullptr)
            source->addMessage (MidiMessage::noteOn (1, 1, (std::uint8_t) 1));
    }

    // Reading empties the list, so each check sees just what arrived since the previous one, and
    // an empty string means that nothing did.
    juce::String take() { return std::exchange (batches, {}).joinIntoString (" | "); }

    midi::MidiBufferPin* const input = new midi::MidiBufferPin (this);
    midi::MidiBufferPin* source = nullptr;
    void* addWhilePropagating = nullptr;
    juce::StringArray batches;
};

/** A chip owning the pin that sequences write to, wired to a recorder. */
struct Output : mapping::Chip
{
    Output()
    {
        addOutput ("output", pin);
        pin->connect (recorder->input);
    }

    void process (mapping::ChipPin*) override {}

    /** What went out, once the message thread has delivered it. */
    juce::String sent()
    {
        // Queued messages sit in the pin until the message loop runs; without this the recorder
        // would have nothing to give yet.
        test_support::runPostedMessages();
        return recorder->take();
    }

    midi::MidiBufferPin* const pin = new midi::MidiBufferPin (this);
    core::Ref<Recorder> recorder { new Recorder() };
};

// The false marks the velocity as fixed: it goes out as stored, whatever value the sequence is
// given.
midi::StoredMidiEvent noteEvent (int number, int velocity) { return { MidiEvent (MidiMessage::noteOn (1, number, (std::uint8_t) velocity)), false }; }

TEST (MidiBufferPin, BatchesTravelTogetherAndLateMessagesGoWithTheNextOne)
{
    core::Ref<Output> out (new Output());

    for (int note = 60; note < 63; ++note)
        out->pin->addMessage (MidiMessage::noteOn (1, note, (std::uint8_t) 1));

    EXPECT_EQ (out->sent(), "90 3C 01, 90 3D 01, 90 3E 01");
    EXPECT_TRUE (out->pin->getBuffer().isEmpty());

    // Note 1 is added to the very pin that is delivering note 5. It must neither join the batch
    // under way nor be lost, so it shows up as a second batch behind the bar.
    out->recorder->source = out->pin;
    out->recorder->addWhilePropagating = out.get();
    out->pin->addMessage (MidiMessage::noteOn (1, 5, (std::uint8_t) 1));
    EXPECT_EQ (out->sent(), "90 05 01 | 90 01 01");

    // With flush on add the message arrives inside addMessage, so the recorder is read directly,
    // without running the message loop.
    out->pin->setFlushOnAdd (true);
    out->pin->addMessage (MidiMessage::noteOn (1, 7, (std::uint8_t) 1));
    EXPECT_EQ (out->recorder->take(), "90 07 01");
}

// Builds the layout the map modes expect: the first half of the events switches steps on and the
// second half switches the same steps off. With 8 events, note 1 is the "on" of step 1 and note 5
// its "off". A simpleMap has no off half, so there each event gets velocity 127.
MidiSequence sequenceOf (Mode mode, int events, midi::MidiBufferPin* pin)
{
    MidiSequence sequence (pin);
    sequence.setMode (mode);

    for (int i = 0; i < events; ++i)
        sequence.addEvent (noteEvent (i, i < events / 2 || mode == Mode::simpleMap ? 127 : 0), 0);

    return sequence;
}

TEST (MidiSequence, ValuesChooseStepsAndFillValues)
{
    core::Ref<Output> out (new Output());
    struct Case
    {
        Mode mode;
        int events;
        double value;
        const char* sent;
    };

    // Eight events make four steps. In map mode 0.5 * 4 = 2 selects the second step: note 1 lights
    // it and notes 4, 6 and 7 darken the others, while its own off, note 5, is left out.
    // fillingMap lights each step up to the value, and 0.4 * 4 = 1.6 rounds up to two lit steps.
    // simpleMap sends one event and treats NaN like 0.
    const Case cases[] = {
        { Mode::map, 8, 0, "90 04 00, 90 05 00, 90 06 00, 90 07 00" },
        { Mode::map, 8, 1, "90 03 7F, 90 04 00, 90 05 00, 90 06 00" },
        { Mode::map, 8, 0.5, "90 01 7F, 90 04 00, 90 06 00, 90 07 00" },
        { Mode::fillingMap, 8, 1, "90 00 7F, 90 01 7F, 90 02 7F, 90 03 7F" },
        { Mode::fillingMap, 8, 0.4, "90 00 7F, 90 01 7F, 90 06 00, 90 07 00" },
        { Mode::simpleMap, 5, 1, "90 04 7F" },
        { Mode::simpleMap, 5, 0, "90 00 7F" },
        { Mode::simpleMap, 5, std::numeric_limits<double>::quiet_NaN(), "90 00 7F" },
    };

    for (const auto& c : cases)
    {
        auto sequence = sequenceOf (c.mode, c.events, out->pin);
        sequence.setValue (c.value);
        sequence.trigger (false);
        EXPECT_EQ (out->sent(), c.sent) << (int) c.mode << " " << c.value;
    }

    // Events flagged true take their data from the value, scaled to their own range and cut down:
    // 0.5 * 127 = 63.5 gives 3F, and 0.5 * 16383 = 8191.5 gives 8191, sent low byte first as 7F
    // 3F.
    MidiSequence fader (out->pin);
    fader.addEvent ({ MidiEvent (MidiMessage::controllerEvent (1, 7, 0)), true }, 0);
    fader.addEvent ({ MidiEvent (MidiMessage::pitchWheel (2, 0)), true }, 0);
    ASSERT_TRUE (fader.hasVariableValue());
    fader.setValue (0.5);
    fader.trigger (false);
    EXPECT_EQ (out->sent(), "B0 07 3F, E1 7F 3F");

    // With a modulus the value counts steps instead of being a 0 to 1 position. 9 wraps to 1, and
    // -1 wraps upwards to 3 rather than to a negative index.
    auto wrapped = sequenceOf (Mode::simpleMap, 4, out->pin);
    wrapped.setModulus (4);
    wrapped.setValue (9);
    wrapped.trigger (false);
    wrapped.setValue (-1);
    wrapped.trigger (false);
    EXPECT_EQ (out->sent(), "90 01 7F, 90 03 7F");
}

TEST (MidiSequence, StepsFollowTheirModesRules)
{
    // A duration belongs to loops alone: the default mode refuses a step that has one, and a loop
    // refuses a step without one. The match ignores velocity and on or off, but not the note
    // number.
    MidiSequence plain;
    EXPECT_FALSE (plain.addEvent (noteEvent (1, 1), 100));
    EXPECT_TRUE (plain.addEvent (noteEvent (1, 1), 0));
    MidiSequence loop;
    loop.setMode (Mode::loop);
    EXPECT_FALSE (loop.addEvent (noteEvent (1, 1), 0));
    EXPECT_TRUE (loop.addEvent (noteEvent (1, 1), 200));
    EXPECT_TRUE (plain.matchesSingle (MidiEvent (MidiMessage::noteOff (1, 1))));
    EXPECT_FALSE (loop.matchesSingle (MidiEvent (MidiMessage::noteOff (1, 2))));
}

TEST (MidiSequence, ElementsReadAndWriteBack)
{
    // Writes the sequence out again after reading, so a single comparison covers both directions.
    // The text must be well-formed XML, as the parsed element is used directly.
    const auto read = [] (const char* xml)
    {
        MidiSequence sequence;
        const auto element = juce::parseXML (xml);
        const auto ok = sequence.readXml (*element);
        juce::XmlElement written ("mapping");
        sequence.writeXml (written);
        return ok ? written.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()) : juce::String ("refused");
    };

    // When both flags are set, loop wins and map is not written back.
    EXPECT_EQ (read (R"(<mapping><midi loop="1" map="1"/><midi type="Note" parameter="0x24" channel="1" value="127" duration="500"/></mapping>)"),
               R"(<mapping><midi loop="1"/><midi type="Note" parameter="0x24" channel="1" value="127" duration="500"/></mapping>)");
    // A map of one event has no on and off halves, so the whole element is refused, as it is for
    // an unknown type.
    EXPECT_EQ (read (R"(<mapping><midi map="1"/><midi type="Note" parameter="1" channel="1" value="1"/></mapping>)"), "refused");
    EXPECT_EQ (read (R"(<mapping><midi type="Nope" channel="1"/></mapping>)"), "refused");
    // A flag after the events: what breaks the loop's rule goes, and the rest reads back as written.
    EXPECT_EQ (read (R"(<mapping><midi type="Note" parameter="1" channel="1" value="1"/><midi loop="1"/><midi type="Note" parameter="2" channel="1" value="1" duration="300"/></mapping>)"),
               R"(<mapping><midi loop="1"/><midi type="Note" parameter="0x2" channel="1" value="1" duration="300"/></mapping>)");
    // "%" stands for the variable value and survives the round trip; a decimal parameter is read
    // too, but written in hex.
    EXPECT_EQ (read (R"(<mapping><midi type="CC" parameter="7" channel="2" value="%"/></mapping>)"),
               R"(<mapping><midi type="CC" parameter="0x7" channel="2" value="%"/></mapping>)");
}

TEST (MidiSequence, TwoStepsOfHalfASecondBlinkWithTheSlowBlinker)
{
    core::Ref<Output> out (new Output());
    MidiSequence blinking (out->pin);
    blinking.setMode (Mode::loop);
    blinking.addEvent (noteEvent (36, 127), 500);
    blinking.addEvent (noteEvent (36, 0), 500);
    // Triggering sends the first step at once and hands the later ones to the shared blinker. The
    // two blink calls then play the off and on phases by hand.
    blinking.trigger (false);
    EXPECT_EQ (blinking.getBlinker(), vice::SlowBlinker::getInstance());
    blinking.blink (false);
    blinking.blink (true);
    // The first batch is the test's; the running slow blinker may add its own phases after it.
    EXPECT_EQ (out->sent().upToFirstOccurrenceOf (" |", false, false), "90 24 7F, 90 24 00, 90 24 7F");
    // After a reset the sequence must no longer be tied to the shared blinker.
    blinking.reset();
    EXPECT_EQ (blinking.getBlinker(), nullptr);
}

TEST (MidiSequence, StepsWithOtherDurationsRunOnTheirOwnTimer)
{
    core::Ref<Output> out (new Output());
    MidiSequence chaser (out->pin);
    chaser.setMode (Mode::loop);

    for (int note = 0; note < 3; ++note)
        chaser.addEvent (noteEvent (note, 127), 20);

    chaser.trigger (false);
    juce::StringArray sent;
    // Waits for four steps, one more than the loop holds, so that the return to note 0 is seen as
    // well.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { sent.addTokens (out->recorder->take(), "|", {}); return sent.size() >= 4; }));
    chaser.reset();
    sent.trim();
    // Four messages of 8 characters and three separators of 2 make 38; steps that arrived later
    // are cut off.
    EXPECT_EQ (sent.joinIntoString (", ").substring (0, 38), "90 00 7F, 90 01 7F, 90 02 7F, 90 00 7F");
}

class MidiOutMappingSetTest : public ::testing::Test
{
protected:
    MidiOutMappingSetTest()
    {
        centre.addControllable (pads);
        centre.setFirstCommandTarget (&pads);
        set->getOutputPin().connect (recorder->input);
        // Channel kinds are static and outlive the fixture, so the old kind is kept for the
        // destructor. Channel 1 has to be a logic channel for the setLogic (1, true) conditions
        // below.
        savedKind = control::ModifierCondition::getChannelKind (1);
        control::ModifierCondition::setChannelKind (1, control::ModifierCondition::logicChannel);
    }

    ~MidiOutMappingSetTest() override { control::ModifierCondition::setChannelKind (1, savedKind); }

    void state (const control::ControlAddress& address, const control::ControlValue& value)
    {
        set->getInputPin().set (control::ControlState (address, value));
    }

    juce::String sent()
    {
        test_support::runPostedMessages();
        return recorder->take();
    }

    static MidiSequence single (int note, int velocity, bool anyValue = false)
    {
        MidiSequence sequence;
        sequence.addEvent ({ MidiEvent (MidiMessage::noteOn (1, note, (std::uint8_t) velocity)), anyValue }, 0);
        return sequence;
    }

    control::ControlCenter centre;
    midi_test::Pads pads;
    core::Ref<midi::MidiOutMappingSet> set { new midi::MidiOutMappingSet (centre) };
    core::Ref<Recorder> recorder { new Recorder() };
    int savedKind = 0;
};

TEST_F (MidiOutMappingSetTest, StatesPickTheirEntry)
{
    using control::ControlValue;
    // Entries are looked up by address and value: loop has one for logic true alone, so 0.5 finds
    // nothing, and fire has none yet.
    set->setEntry (pads.play, ControlValue::logic (true), false, single (36, 127), {});
    set->setEntry (pads.play, ControlValue::logic (false), false, single (36, 0), {});
    set->setEntry (pads.loop, ControlValue::logic (true), false, single (37, 127), {});

    state (pads.play, ControlValue::logic (true));
    state (pads.loop, ControlValue::normal (0.5));
    state (pads.fire, ControlValue::logic (true));
    EXPECT_EQ (sent(), "90 24 7F");

    // The true makes this entry answer any value of loop, and the sequence's variable velocity
    // turns 0.5 into 3F.
    set->setEntry (pads.loop, {}, true, single (37, 0, true), {});
    state (pads.loop, ControlValue::normal (0.5));
    EXPECT_EQ (sent(), "90 25 3F");

    // Entries of another layer say nothing in this one.
    control::ModifierCondition shifted;
    shifted.setLogic (1, true);
    set->setEntry (pads.fire, ControlValue::trigger(), false, single (38, 127), shifted);
    state (pads.fire, ControlValue::trigger());
    EXPECT_EQ (sent(), "");
}

TEST_F (MidiOutMappingSetTest, ALayerChangeReplaysTheLastStatesOfTheNewLayer)
{
    using control::ControlValue;
    control::ModifierCondition shifted;
    shifted.setLogic (1, true);
    set->setEntry (pads.play, ControlValue::logic (true), false, single (36, 127), {});
    set->setEntry (pads.play, ControlValue::logic (true), false, single (40, 127), shifted);
    state (pads.play, ControlValue::logic (true));
    EXPECT_EQ (sent(), "90 24 7F");

    // No new state is published here; the stored "play is on" is looked up again in the shifted
    // layer, which gives note 40, hex 28.
    set->modifierChanged (1, ControlValue::logic (true));
    EXPECT_EQ (sent(), "90 28 7F");
    // Repeating the same modifier value must replay nothing, or a second "90 28 7F" would precede
    // the expected text.
    set->modifierChanged (1, ControlValue::logic (true));
    set->modifierChanged (1, ControlValue::logic (false));
    EXPECT_EQ (sent(), "90 24 7F");
}

TEST_F (MidiOutMappingSetTest, StartupAndShutdownPlayOncePerSwitch)
{
    set->setDeviceEvent ("Startup", single (1, 1));
    set->setDeviceEvent ("Shutdown", single (2, 2));
    // Just the change from off to on plays Startup; setting the pin to true again is silent.
    // Shutdown follows the same rule below.
    set->getEnablingPin().set (true);
    set->getEnablingPin().set (true);
    EXPECT_EQ (sent(), "90 01 01");
    EXPECT_TRUE (set->getEnabledPin().get());
    set->getEnablingPin().set (false);
    EXPECT_EQ (sent(), "90 02 02");
    EXPECT_FALSE (set->getEnabledPin().get());
    set->getEnablingPin().set (false);
    EXPECT_EQ (sent(), "");

    // Disabled, published states are ignored.
    set->setEntry (pads.play, control::ControlValue::logic (true), false, single (36, 127), {});
    state (pads.play, control::ControlValue::logic (true));
    EXPECT_EQ (sent(), "");

    // Clearing also drops the device events, so enabling again plays no Startup.
    set->clear();
    set->getEnablingPin().set (true);
    EXPECT_EQ (sent(), "");
}

TEST_F (MidiOutMappingSetTest, MirrorsComeAndGoPerEvent)
{
    const MidiEvent pad (MidiMessage::noteOn (1, 36, (std::uint8_t) 100));
    const MidiEvent other (MidiMessage::noteOn (1, 37, (std::uint8_t) 100));
    set->addMirror (pads.play, pad);
    set->addMirror (pads.loop, other);
    set->addMirror (pads.fire, MidiEvent (MidiMessage::noteOn (1, 38, (std::uint8_t) 1))); // not published: no mirror
    EXPECT_TRUE (set->hasMirror (pads.play, pad));
    EXPECT_FALSE (set->hasMirror (pads.fire, MidiEvent (MidiMessage::noteOn (1, 38, (std::uint8_t) 1))));
    // Each mirror contributes one reset event, so the refused mirror of fire must not be counted.
    ASSERT_EQ (set->getResetEvents().size(), 2u);

    set->removeMirror (pads.play, pad);
    EXPECT_FALSE (set->hasMirror (pads.play, pad));
    EXPECT_TRUE (set->hasMirror (pads.loop, other));
    ASSERT_EQ (set->getResetEvents().size(), 1u);
    EXPECT_EQ (midi::keyOf (set->getResetEvents()[0]), midi::keyOf (other));

    // The mirror keeps the note but takes its velocity from the state: false sends 00 in place of
    // the 100 it was added with. play has lost its mirror and stays silent.
    state (pads.loop, control::ControlValue::logic (false));
    state (pads.play, control::ControlValue::logic (true));
    EXPECT_EQ (sent(), "90 25 00");

    // From here the controller alone answers for loop; note 37 is not sent any more.
    set->addMirror (pads.loop, MidiEvent (MidiMessage::controllerEvent (2, 7, 0)));
    state (pads.loop, control::ControlValue::normal (1.0));
    EXPECT_EQ (sent(), "B1 07 7F");
}

} // namespace midi_feedback_test
