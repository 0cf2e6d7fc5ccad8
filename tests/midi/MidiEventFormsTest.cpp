/*
 * Turns MIDI events into an integer key, two kinds of text and a midi XML element, and back from
 * keys and XML where a way back exists. Events are built with JUCE messages, given a modifier
 * condition where needed, and compared with literal results. Keys do the comparing after a round
 * trip, as they hold the control and the condition but not the value. Tests that name a logic
 * modifier first make channel 1 a logic channel through a guard, because the table of channel
 * kinds is shared by the whole process.
 */
#include "midi/event/MidiEventKey.h"
#include "midi/event/MidiEventText.h"
#include "midi/event/MidiEventXml.h"

#include <gtest/gtest.h>

namespace midi_event_forms_test
{

using juce::MidiMessage;
using midi::MidiEvent;

// Takes the event by value, so the caller's own event keeps its condition and can be compared with
// the conditioned copy.
MidiEvent withCondition (MidiEvent event, std::uint32_t bits)
{
    event.setCondition (control::ModifierCondition (bits));
    return event;
}

// Writes one line without the XML header, so a result can be compared with a literal. With
// anyValue set, the value attribute becomes a percent sign.
juce::String xmlOf (const MidiEvent& event, bool anyValue = false)
{
    return midi::toXml ({ event, anyValue })->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

// Text that does not parse gives a null element, which fromXml answers with an empty result, so
// bad XML and a refused element look alike here.
std::optional<midi::StoredMidiEvent> read (const juce::String& xml)
{
    const auto element = juce::parseXML (xml);
    return midi::fromXml (element.get());
}

/** Modifier channel 1 is a logic channel while it lives; the table is the process's. */
struct LogicChannelOne
{
    // Initialised before the constructor body runs, so it holds the kind from before the change.
    const int saved = control::ModifierCondition::getChannelKind (1);
    LogicChannelOne() { control::ModifierCondition::setChannelKind (1, control::ModifierCondition::logicChannel); }
    ~LogicChannelOne() { control::ModifierCondition::setChannelKind (1, saved); }
};

TEST (MidiEventForms, KeysIgnoreValueAndNoteOffButKeepTheWholeCondition)
{
    const auto on = MidiEvent (MidiMessage::noteOn (3, 60, (std::uint8_t) 100));
    const auto off = MidiEvent (MidiMessage::noteOff (3, 60, (std::uint8_t) 7));
    EXPECT_EQ (midi::keyOf (on), midi::keyOf (off));
    // The key packs the status without its channel from bit 12, the channel less one from bit 8
    // and the note in the low byte: 0x90, 2 and 0x3c give 0x9023c.
    EXPECT_EQ (midi::keyOf (on), 0x9023cu);
    EXPECT_NE (midi::keyOf (on), midi::keyOf (MidiEvent (MidiMessage::noteOn (4, 60, (std::uint8_t) 100))));

    // The condition's 12 bits all survive, so two layers never share a key.
    EXPECT_EQ (midi::keyOf (withCondition (on, 4095)) >> 20, 4095u);
    // 4095 and 2047 differ only in the top bit of the condition, the first one lost if the key
    // were too narrow.
    EXPECT_NE (midi::keyOf (withCondition (on, 4095)), midi::keyOf (withCondition (on, 2047)));
    EXPECT_EQ (midi::controlOfKey (midi::keyOf (withCondition (on, 5))), midi::keyOf (on));

    // A system message is keyed by its status alone: the clock gives 0xf8, which is 248, and
    // condition 9 leaves no trace.
    EXPECT_EQ (midi::keyOf (withCondition (MidiEvent (MidiMessage::midiClock()), 9)), 248u);
    // Both data bytes of a pitch wheel message are value, so neither may enter the key.
    EXPECT_EQ (midi::keyOf (MidiEvent (MidiMessage::pitchWheel (1, 100))), midi::keyOf (MidiEvent (MidiMessage::pitchWheel (1, 9000))));
}

TEST (MidiEventForms, APairIsKeyedWrittenAndDescribedByItsMsb)
{
    const MidiEvent msb (MidiMessage::controllerEvent (1, 7, 100), MidiEvent::highByte);
    // Controller 39 is 7 + 32, the low half of controller 7. The pair is built from the low
    // message and the high event that came before it.
    const MidiEvent pair (MidiMessage::controllerEvent (1, 39, 5), msb);
    EXPECT_EQ (midi::keyOf (pair), midi::keyOf (MidiEvent (MidiMessage::controllerEvent (1, 7, 0))));
    // The parameter comes from the high controller, but the value is the 5 of the low message.
    EXPECT_EQ (xmlOf (pair), R"(<midi type="CC" parameter="0x7" channel="1" value="5"/>)");
    EXPECT_EQ (midi::describeEvent (pair, false), "CC7 CH1");
}

TEST (MidiEventForms, KeysTurnBackIntoEvents)
{
    const auto program = midi::eventOfKey (midi::keyOf (MidiEvent (MidiMessage::programChange (2, 10))));
    // The rebuilt event has three raw bytes, although a program change made by JUCE has two.
    ASSERT_EQ (program.getMessage().getRawDataSize(), 3);
    EXPECT_EQ (program.getMessage().getRawData()[0], 0xc1);
    EXPECT_EQ (program.getMessage().getRawData()[1], 10);

    // Channel, note and condition are all at their highest, so a field spilling into its neighbour
    // would change the rebuilt key.
    const auto note = withCondition (MidiEvent (MidiMessage::noteOn (16, 127, (std::uint8_t) 1)), 4095);
    const auto rebuilt = midi::eventOfKey (midi::keyOf (note));
    EXPECT_EQ (midi::keyOf (rebuilt), midi::keyOf (note));
    EXPECT_EQ (rebuilt.getCondition().getBits(), 4095u);

    EXPECT_EQ (midi::eventOfKey (248).getMessage().getRawData()[0], 0xf8);
    EXPECT_EQ (midi::eventOfKey (5).getMessage().getRawData()[0], 0x80); // never a data byte as status
}

TEST (MidiEventForms, Texts)
{
    // Numbers are in hexadecimal. A message type without a name leaves its place empty, and a
    // system message shows channel 0, which is what JUCE reports for it.
    const std::tuple<MidiMessage, const char*, const char*> cases[] = {
        { MidiMessage::noteOn (1, 60, (std::uint8_t) 1), "Channel 1 - Note 0x3C", "N3C CH1" },
        { MidiMessage::controllerEvent (2, 7, 1), "Channel 2 - Controller 0x7", "CC7 CH2" },
        { MidiMessage::pitchWheel (16, 1), "Channel 16 - Pitch Wheel", "PW CH16" },
        { MidiMessage::programChange (1, 10), "Channel 1 - Program Change 0xA", "PGA CH1" },
        { MidiMessage::channelPressureChange (3, 1), "Channel 3 - ", " CH3" },
        { MidiMessage::midiClock(), "Channel 0 - ", " CH0" },
    };

    for (const auto& [message, longText, shortText] : cases)
    {
        EXPECT_EQ (midi::describeMidiMessageLong (message), longText);
        EXPECT_EQ (midi::describeMidiMessageShort (message), shortText);
    }

    // Must live until the description has been made, since channel 1 is read as a logic channel
    // only while the guard exists.
    const LogicChannelOne kinds;
    control::ModifierCondition condition;
    condition.setLogic (1, true);
    auto conditioned = MidiEvent (MidiMessage::noteOn (1, 60, (std::uint8_t) 1));
    conditioned.setCondition (condition);
    // Only the end is compared; what stands before the plus sign is the condition's own text.
    EXPECT_TRUE (midi::describeEvent (conditioned, true).endsWith (" + Channel 1 - Note 0x3C"));
}

TEST (MidiEventForms, ValuesGoIntoTheirBytesWithinRange)
{
    const auto value = [] (const MidiMessage& message, int v) { auto m = midi::withValue (MidiEvent (message), v).getMessage(); return std::pair { (int) m.getRawData()[1], (int) m.getRawData()[2] }; };
    EXPECT_EQ (value (MidiMessage::controllerEvent (1, 7, 0), 300), std::pair (7, 127));
    EXPECT_EQ (value (MidiMessage::noteOn (1, 60, (std::uint8_t) 1), -5), std::pair (60, 0));
    // A wheel value is split into seven low and seven high bits: 8193 is 64 * 128 + 1, so the
    // bytes are 1 and 64. Larger values stop at 16383, which is 127 and 127.
    EXPECT_EQ (value (MidiMessage::pitchWheel (1, 0), 8193), std::pair (1, 64));
    EXPECT_EQ (value (MidiMessage::pitchWheel (1, 0), 1 << 20), std::pair (127, 127));
    // The only data byte of a program change is its number, so the value 100 must leave the 9
    // alone.
    EXPECT_EQ (value (MidiMessage::programChange (1, 9), 100).first, 9);
}

TEST (MidiEventForms, WrittenElements)
{
    EXPECT_EQ (xmlOf (MidiEvent (MidiMessage::noteOn (1, 60, (std::uint8_t) 100))), R"(<midi type="Note" parameter="0x3c" channel="1" value="100"/>)");
    EXPECT_EQ (xmlOf (MidiEvent (MidiMessage::noteOn (1, 60, (std::uint8_t) 100)), true), R"(<midi type="Note" parameter="0x3c" channel="1" value="%"/>)");
    // The wheel has no parameter attribute, and its position is not written: 9000 becomes 0.
    EXPECT_EQ (xmlOf (MidiEvent (MidiMessage::pitchWheel (5, 9000))), R"(<midi type="PW" channel="5" value="0"/>)");
    EXPECT_EQ (xmlOf (MidiEvent (MidiMessage::programChange (1, 10))), R"(<midi type="PG" parameter="0xa" channel="1" value="0"/>)");
    EXPECT_EQ (xmlOf (MidiEvent (MidiMessage::midiClock())), R"(<midi channel="0" value="0"/>)");
}

TEST (MidiEventForms, ReadElementsAreClampedAndTheRestRefused)
{
    struct Case
    {
        const char* xml;
        const char* written; // what the event read writes back; null: refused
    };

    // Types match by exact case once outer spaces are trimmed. Numbers may be decimal or
    // hexadecimal and are clamped, so parameter 200 becomes 0x7f and channel -2 becomes 1. A
    // missing value reads as any value, but an unknown type or modifier refuses the whole element.
    const Case cases[] = {
        { R"(<midi type="Note" parameter="0x3c" channel="1" value="100"/>)", R"(<midi type="Note" parameter="0x3c" channel="1" value="100"/>)" },
        { R"(<midi type="note" parameter="0x3c" channel="1"/>)", nullptr },
        { R"(<midi type="" channel="1"/>)", nullptr },
        { R"(<midi parameter="1" channel="1"/>)", nullptr },
        { R"(<midx type="CC" parameter="1" channel="1"/>)", nullptr },
        { R"(<midi type="SysEx" parameter="1" channel="1"/>)", nullptr },
        { R"(<midi type="CC" parameter="1" channel="0x10" value="0X7f"/>)", R"(<midi type="CC" parameter="0x1" channel="16" value="127"/>)" },
        { R"(<midi type="CC" parameter="200" channel="20" value="5"/>)", R"(<midi type="CC" parameter="0x7f" channel="16" value="5"/>)" },
        { R"(<midi type="CC" parameter="-4" channel="-2" value="-9"/>)", R"(<midi type="CC" parameter="0x0" channel="1" value="0"/>)" },
        { R"(<midi type="CC" parameter="0xzz7" channel="99999999999999999999999" value="1"/>)", R"(<midi type="CC" parameter="0x7" channel="16" value="1"/>)" },
        { R"(<midi type="Note" parameter="0x3c" channel="1" value="%"/>)", R"(<midi type="Note" parameter="0x3c" channel="1" value="%"/>)" },
        { R"(<midi type="Note" parameter="0x3c" channel="1"/>)", R"(<midi type="Note" parameter="0x3c" channel="1" value="%"/>)" },
        { R"(<midi type=" PW " channel="3" value="16383"/>)", R"(<midi type="PW" channel="3" value="0"/>)" },
        { R"(<midi type="PG" parameter="0xffffffffffffffff" channel="1"/>)", R"(<midi type="PG" parameter="0x7f" channel="1" value="%"/>)" },
        { R"(<midi type="Note" parameter="1" channel="1" modifiers="no such modifier"/>)", nullptr },
    };

    for (const auto& c : cases)
    {
        const auto stored = read (c.xml);
        // An empty result becomes a word of its own, so one comparison serves both read and
        // refused cases.
        const auto written = stored ? midi::toXml (*stored)->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()) : "refused";
        EXPECT_EQ (written, c.written != nullptr ? c.written : "refused") << c.xml;
    }

    EXPECT_FALSE (midi::fromXml (nullptr).has_value());
    // An element without a value still yields a playable message, with velocity 0.
    EXPECT_EQ (read (R"(<midi type="Note" parameter="1" channel="1"/>)")->event.getMessage().getVelocity(), 0);
    // Writing turns every wheel value into 0, so the table above cannot show that reading keeps
    // 16383; the event itself is asked.
    EXPECT_EQ (read (R"(<midi type="PW" channel="1" value="16383"/>)")->event.getMessage().getPitchWheelValue(), 16383);
}

TEST (MidiEventForms, ConditionsRoundTrip)
{
    const LogicChannelOne kinds;
    control::ModifierCondition condition;
    condition.setLogic (1, true);
    auto conditioned = MidiEvent (MidiMessage::noteOn (2, 61, (std::uint8_t) 3));
    conditioned.setCondition (condition);
    const auto xml = xmlOf (conditioned);
    EXPECT_TRUE (xml.contains ("modifiers="));
    const auto back = read (xml);
    ASSERT_TRUE (back.has_value());
    // The key includes the condition bits, so equal keys prove that the note and its layer both
    // came back.
    EXPECT_EQ (midi::keyOf (back->event), midi::keyOf (conditioned));

    // Channel 3 is no logic channel: its token reads, but the event is kept in the layer it saves to.
    const auto other = read (R"(<midi type="Note" parameter="1" channel="1" modifiers="ML1, ML3"/>)");
    ASSERT_TRUE (other.has_value());
    // Only the bit of channel 1 is left, the same bits as a condition made from channel 1 alone.
    EXPECT_EQ (other->event.getCondition().getBits(), condition.getBits());
}

} // namespace midi_event_forms_test
