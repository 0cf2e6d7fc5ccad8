/*
 * Checks the XML form of a MIDI mapping set: a set is filled by calls or by `read`, turned into
 * text by `written`, and mostly compared as an exact string. The sets made in one test share the
 * fixture's control centre, alias translator and preset registry, so a set read back resolves the
 * same aliases and preset names as the one that wrote them. Besides the round trip, the tests
 * cover which pair tables and mappings are dropped on reading, and how a command with an unknown
 * alias is kept until that alias is registered. A change in attribute order or number format in
 * the writer makes the string comparisons fail.
 */
#include "control/ControlCenter.h"
#include "midi/mapping/MidiEventMappingSet.h"
#include "midi/presets/BuiltInMidiPresets.h"
#include "tests/control/HandMadeAliases.h"
#include "tests/midi/Pads.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace midi_input_mappings_file_test
{

using juce::MidiMessage;
using midi::MidiEvent;

class MidiInputMappingsFileTest : public ::testing::Test
{
protected:
    // Only `pads.play` and `pads.fire` get aliases here. `pads.loop` is left without one, and the
    // test of waiting aliases depends on that.
    MidiInputMappingsFileTest()
    {
        centre.addControllable (pads);
        centre.setFirstCommandTarget (&pads);
        aliases.addAlias ("pads.play", pads.play);
        aliases.addAlias ("pads.fire", pads.fire);
        centre.setAliasTranslator (&aliases);
        std::uint64_t id = 1;
        midi::addBuiltInMidiPresets (presets, id);
    }

    // The centre holds a plain pointer to `aliases`, which is declared after it and so destroyed
    // before it. Clearing the pointer here keeps the centre from holding a dangling translator
    // during its own destruction.
    ~MidiInputMappingsFileTest() override { centre.setAliasTranslator (nullptr); }

    // The registry is attached before the set is handed out, because a stored mapping names its
    // preset by text only and `read` needs the lookup.
    core::Ref<midi::MidiEventMappingSet> makeSet()
    {
        core::Ref<midi::MidiEventMappingSet> set (new midi::MidiEventMappingSet (centre));
        set->setPresetRegistry (&presets);
        return set;
    }

    // The root element's name comes from here; the set only fills the element it is given. One
    // line without the XML header lets the result be compared with a plain literal.
    static juce::String written (const midi::MidiEventMappingSet& set)
    {
        juce::XmlElement element ("input-mappings");
        set.writeXml (element);
        return element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }

    // The text must be well-formed XML, since `parseXML` gives null for anything else and the
    // result is dereferenced. `readXml` is expected to return true even when entries inside are
    // dropped, so bad entries show in the set's content and not in the return value.
    core::Ref<midi::MidiEventMappingSet> read (const juce::String& xml)
    {
        auto set = makeSet();
        const auto element = juce::parseXML (xml);
        EXPECT_TRUE (set->readXml (*element));
        return set;
    }

    control::ControlCenter centre;
    midi_test::Pads pads;
    control_test::HandMadeAliases aliases;
    control::PresetRegistry<midi::MidiMappingPreset> presets;
};

TEST_F (MidiInputMappingsFileTest, MappingsAndTablesWriteAndReadBackIdentical)
{
    auto set = makeSet();
    control::EventMapping entry;
    entry.addCommand (control::ControlCommand (pads.fire));
    // Channel 2, note 36 and velocity 1 come out below as channel="2", parameter="0x24" and
    // value="1".
    entry.addEvent (new MidiEvent (MidiMessage::noteOn (2, 36, (std::uint8_t) 1)));
    mapping::PresetSettings settings;
    settings.setPreset (presets.findByName ("Trigger Button"));
    settings.setParameters ({ { "metronom", { { "Repeat Time", "100" }, { "Start Time", "500" } } } });
    // Index -1 adds a new mapping; as the first one for this command it is then addressed with
    // index 0 when it is named.
    ASSERT_TRUE (set->addMapping (entry, settings, -1));
    set->setMappingName (entry, 0, "Big pad");
    // Channel 3 with controllers 7 and 39 is written as channel="3", msb="0x7", lsb="0x27", and
    // the true flag as reverseOrder="1".
    set->addFourteenBitPair (3, 7, 39, true);

    const auto text = written (*set);
    // The pair table comes before the mapping although it was added after it: the writer's order
    // is fixed and not the order of the calls.
    EXPECT_EQ (text, R"(<input-mappings><fourteenBitsMidiTable channel="3"><pair msb="0x7" lsb="0x27" reverseOrder="1"/></fourteenBitsMidiTable>)"
                     R"(<mapping name="Big pad"><events><midi type="Note" parameter="0x24" channel="2" value="1"/></events>)"
                     R"(<controls><control alias="pads.fire"/></controls><preset name="Trigger Button"><parameters>)"
                     R"(<parameter object="metronom" key="Repeat Time" value="100"/><parameter object="metronom" key="Start Time" value="500"/>)"
                     R"(</parameters></preset></mapping></input-mappings>)");

    // Saved to a file, checked by a separate XML tool, read back: the same text, and it plays.
    const auto folder = test_support::createUniqueTempFolder ("midi-mappings-");
    const auto file = folder.getChildFile ("pads.mappings");
    ASSERT_TRUE (file.replaceWithText (text));
    juce::ChildProcess lint;
    // Needs the `xmllint` command line tool on the machine that runs the test.
    ASSERT_TRUE (lint.start (juce::StringArray { "xmllint", "--noout", file.getFullPathName() }));
    // Reading all output first lets the tool run to its end before its exit code is asked for. Its
    // complaints would appear in this output, so it must be empty.
    EXPECT_EQ (lint.readAllProcessOutput(), "");
    EXPECT_EQ (lint.getExitCode(), 0u);

    const auto again = read (file.loadFileAsString());
    EXPECT_EQ (written (*again), text);
    // Velocity 9 still fires a mapping stored with value 1, so the stored value does not restrict
    // which velocities match.
    again->processEvent (MidiEvent (MidiMessage::noteOn (2, 36, (std::uint8_t) 9)), false);
    EXPECT_EQ (pads.take(), "fire");
    folder.deleteRecursively();
}

TEST_F (MidiInputMappingsFileTest, PairTablesAreCheckedAsTheyAreRead)
{
    // In the first case "0x07" and "39" show that hex and decimal are both read, and "yes" counts
    // as true. Its other pairs go: 128 exceeds seven bits, 5 with 5 names one controller twice,
    // one number is empty and one is too large for 32 bits. In the second and third cases only the
    // first table survives; a table without a channel is dropped after another table, and so is
    // channel 17, as MIDI has 16.
    const std::pair<const char*, const char*> cases[] = {
        { R"(<input-mappings><fourteenBitsMidiTable channel="1"><pair msb="0x07" lsb="39" reverseOrder="yes"/><pair msb="128" lsb="1"/><pair msb="5" lsb="5"/><pair msb="" lsb="1"/><pair msb="0x7fffffffff" lsb="1"/></fourteenBitsMidiTable></input-mappings>)",
          R"(<input-mappings><fourteenBitsMidiTable channel="1"><pair msb="0x7" lsb="0x27" reverseOrder="1"/></fourteenBitsMidiTable></input-mappings>)" },
        { R"(<input-mappings><fourteenBitsMidiTable><pair msb="1" lsb="2" reverseOrder="false"/></fourteenBitsMidiTable><fourteenBitsMidiTable><pair msb="3" lsb="4"/></fourteenBitsMidiTable></input-mappings>)",
          R"(<input-mappings><fourteenBitsMidiTable><pair msb="0x1" lsb="0x2" reverseOrder="0"/></fourteenBitsMidiTable></input-mappings>)" },
        { R"(<input-mappings><fourteenBitsMidiTable channel="0x2"><pair msb="1" lsb="2" reverseOrder="True"/></fourteenBitsMidiTable><fourteenBitsMidiTable><pair msb="3" lsb="4"/></fourteenBitsMidiTable><fourteenBitsMidiTable channel="17"><pair msb="5" lsb="6"/></fourteenBitsMidiTable></input-mappings>)",
          R"(<input-mappings><fourteenBitsMidiTable channel="2"><pair msb="0x1" lsb="0x2" reverseOrder="1"/></fourteenBitsMidiTable></input-mappings>)" },
        { R"(<input-mappings/>)", R"(<input-mappings/>)" },
    };

    for (const auto& [xml, expected] : cases)
        EXPECT_EQ (written (*read (xml)), expected) << xml;
}

TEST_F (MidiInputMappingsFileTest, MappingsReadOrDropped)
{
    // Each text built here also holds an event of an unknown type, so every case that keeps its
    // mapping shows that such an event is skipped without losing the rest.
    const auto mappingOf = [] (const char* controls, const char* preset)
    {
        return juce::String (R"(<input-mappings><mapping name="m"><events><midi type="Note" parameter="0x24" channel="1" value="1"/><midi type="Bogus"/></events>)")
             + controls + preset + "</mapping></input-mappings>";
    };

    // The spaces around the first alias are intended input: the alias must still resolve, which
    // the command count of 2 below confirms.
    const auto playControls = R"(<controls><control alias=" pads.play "/><control alias="pads.fire"/></controls>)";
    struct Case
    {
        juce::String xml;
        size_t mappings;
    };

    // A mapping is kept only if it has a known preset, at least one command that resolves and at
    // least one event. The last four cases each break one of these: unknown preset, no preset,
    // unknown alias, no events.
    const Case cases[] = {
        { mappingOf (playControls, R"(<preset name="Holder Button"><parameters/></preset>)"), 1 },
        // Without stored parameters the template's values serve: the mapping stays.
        { mappingOf (playControls, R"(<preset name="Holder Button"/>)"), 1 },
        { mappingOf (playControls, R"(<preset name="No Such Preset"><parameters/></preset>)"), 0 },
        { mappingOf (playControls, ""), 0 },
        { mappingOf (R"(<controls><control alias="pads.nothing"/></controls>)", R"(<preset name="Holder Button"/>)"), 0 },
        { R"(<input-mappings><mapping><controls><control alias="pads.play"/></controls><preset name="Holder Button"/></mapping></input-mappings>)", 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (read (c.xml)->getMappings().size(), c.mappings) << c.xml;

    const auto set = read (mappingOf (playControls, R"(<preset name="Holder Button"/>)"));
    const auto& entry = set->getMappings()[0]->getEntry();
    EXPECT_EQ (entry.getCommandCount(), 2);
    // One event, not two: the "Bogus" one was left out.
    EXPECT_EQ (entry.getEventCount(), 1);
    EXPECT_EQ (set->getMappings()[0]->getName(), "m");
}

TEST_F (MidiInputMappingsFileTest, MappingsOfUnknownAliasesWaitUntilTheAliasIsRegistered)
{
    // One stored mapping drives two commands, of which only `pads.fire` can be resolved at this
    // point.
    const auto set = read (R"(<input-mappings><mapping name="later"><events><midi type="Note" parameter="0x30" channel="1" value="1"/></events>)"
                           R"(<controls><control alias="pads.loop"/><control alias="pads.fire"/></controls><preset name="Trigger Button"><parameters/></preset></mapping></input-mappings>)");
    ASSERT_EQ (set->getMappings().size(), 1u);
    // The known command works at once; the unknown one is set aside instead of being lost.
    EXPECT_EQ (set->getMappings()[0]->getEntry().getCommandCount(), 1);

    // With the alias still missing, resolving changes nothing and the command goes on waiting.
    set->resolvePending();
    EXPECT_EQ (set->getMappings().size(), 1u);
    aliases.addAlias ("pads.loop", pads.loop);
    set->resolvePending();
    // The second call must add nothing: once resolved, a command no longer waits, so the count
    // below is 2 and not 3.
    set->resolvePending();
    ASSERT_EQ (set->getMappings().size(), 2u);
    // The late command becomes a second mapping with the stored name; it is not merged into the
    // first one.
    EXPECT_EQ (set->getMappings()[1]->getName(), "later");
    EXPECT_EQ (set->getMappings()[1]->getTarget(), pads.loop);
}

} // namespace midi_input_mappings_file_test
