/*
 * Reads output mappings from XML into a mapping set, writes them back and compares the text, which
 * shows what is kept, tidied, dropped or added on the way. The fixture links a set of pad controls
 * to alias names through the control centre, and the set finds its controls by those names. One
 * set serves a whole test, so a later reading has to replace the earlier one. Two tests go
 * further: one sends a title through the set's pins and captures the MIDI messages, the other
 * registers an alias after the file was read.
 */
#include "control/ControlCenter.h"
#include "midi/output/MidiOutMappingSet.h"
#include "tests/control/HandMadeAliases.h"
#include "tests/midi/Pads.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace midi_output_mappings_file_test
{

class MidiOutputMappingsFileTest : public ::testing::Test
{
protected:
    MidiOutputMappingsFileTest()
    {
        centre.addControllable (pads);
        centre.setFirstCommandTarget (&pads);
        // The alias pads.loop is left out here: the last test needs it to be unknown at first.
        aliases.addAlias ("pads.play", pads.play);
        aliases.addAlias ("pads.level", pads.level);
        aliases.addAlias ("pads.position", pads.position);
        aliases.addAlias ("pads.fire", pads.fire);
        aliases.addAlias ("pads.title", pads.title);
        centre.setAliasTranslator (&aliases);
        // Channel kinds are set through static functions and so outlast the fixture. The old kind
        // must be read before it is overwritten, for the destructor to put it back.
        savedKind = control::ModifierCondition::getChannelKind (1);
        control::ModifierCondition::setChannelKind (1, control::ModifierCondition::logicChannel);
    }

    ~MidiOutputMappingsFileTest() override
    {
        // The aliases are declared after the centre and so destroyed before it; without this the
        // centre would be left pointing to a translator that is gone.
        centre.setAliasTranslator (nullptr);
        control::ModifierCondition::setChannelKind (1, savedKind);
    }

    juce::String readAndWrite (const juce::String& xml)
    {
        // The parser returns a null pointer for malformed text and the result is dereferenced at
        // once, so callers must pass well-formed XML.
        set->readXml (*juce::parseXML (xml));
        return written();
    }

    juce::String written() const
    {
        juce::XmlElement element ("output-mappings");
        set->writeXml (element);
        // On a single line and without the XML header, the result can be compared directly with
        // the joined string literals of the tests.
        return element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }

    control::ControlCenter centre;
    midi_test::Pads pads;
    control_test::HandMadeAliases aliases;
    // Built with a reference to the centre, so it has to be declared after it; it is also released
    // first, while the pads and aliases still exist.
    core::Ref<midi::MidiOutMappingSet> set { new midi::MidiOutMappingSet (centre) };
    int savedKind = 0;
};

TEST_F (MidiOutputMappingsFileTest, MappingsWithoutDeviceEventsGetSwitchOffSequences)
{
    // The second alias has spaces around it and comes back trimmed. The third mapping gives
    // pads.play a second entry for true, on note 0x30, and is missing from the expected text.
    const auto text = readAndWrite (R"(<output-mappings>)"
                                    R"(<mapping><control alias="pads.play" value="false"/><midi type="Note" parameter="0x24" channel="1" value="0"/></mapping>)"
                                    R"(<mapping><control alias=" pads.play " value="true"/><midi type="Note" parameter="0x24" channel="1" value="127"/></mapping>)"
                                    R"(<mapping><control alias="pads.play" value="true"/><midi type="Note" parameter="0x30" channel="1" value="1"/></mapping>)"
                                    R"(<mapping><control alias="pads.level" value="%"/><midi type="CC" parameter="0x7" channel="2" value="%"/></mapping>)"
                                    R"(</output-mappings>)");
    // One message per note or controller that is still mapped: note 0x24 appears once though two
    // mappings use it, the controller gets 0 in place of its "%", and the dropped note 0x30 gets
    // none.
    const juce::String offs = R"(<midi type="Note" parameter="0x24" channel="1" value="0"/><midi type="CC" parameter="0x7" channel="2" value="0"/>)";
    EXPECT_EQ (text, R"(<output-mappings><device-event name="Shutdown">)" + offs + R"(</device-event><device-event name="Startup">)" + offs + "</device-event>"
                     R"(<mapping><control alias="pads.play" value="false"/><midi type="Note" parameter="0x24" channel="1" value="0"/></mapping>)"
                     R"(<mapping><control alias="pads.play" value="true"/><midi type="Note" parameter="0x24" channel="1" value="127"/></mapping>)"
                     R"(<mapping><control alias="pads.level" value="%"/><midi type="CC" parameter="0x7" channel="2" value="%"/></mapping>)"
                     R"(</output-mappings>)");
    // The text now names its device events, so a second reading must add no further ones.
    EXPECT_EQ (readAndWrite (text), text);
}

TEST_F (MidiOutputMappingsFileTest, ValuesModuliAndModifiersRoundTrip)
{
    // Mixes entries that survive with ones that do not: an extra loop attribute, a device event of
    // another name, a blank value, an unknown MIDI type, a mapping without an alias and an empty
    // one.
    const juce::String xml = R"(<output-mappings><device-event name="Startup" loop="1"><midi type="CC" parameter="0x1" channel="1" value="1"/></device-event>)"
                             R"(<device-event name="Other"><midi type="CC" parameter="0x2" channel="1" value="1"/></device-event>)"
                             R"(<mapping><control alias="pads.position" value="50%"/><midi type="CC" parameter="0x8" channel="1" value="%"/></mapping>)"
                             R"(<mapping><control alias="pads.level" value="50%"/><midi type="CC" parameter="0x9" channel="1" value="%"/></mapping>)"
                             R"(<mapping><control alias="pads.play" value="true" modifiers="ML1"/><midi type="Note" parameter="0x1" channel="1" value="127"/></mapping>)"
                             R"(<mapping><control alias="pads.play" value=" "/><midi type="Note" parameter="0x2" channel="1" value="127"/></mapping>)"
                             R"(<mapping><control alias="pads.play" value="false"/><midi type="Bogus"/></mapping>)"
                             R"(<mapping><control alias="pads.play" value="miditext"/><miditext kind="DENONS3700_1" channel="1"/></mapping>)"
                             R"(<mapping><control alias="pads.fire" value="true"/><midi type="Note" parameter="0x3" channel="1" value="127"/></mapping>)"
                             R"(<mapping><control value="true"/></mapping><mapping/></output-mappings>)";
    const auto text = readAndWrite (xml);
    EXPECT_TRUE (text.contains (R"(<device-event name="Startup"><midi type="CC" parameter="0x1" channel="1" value="1"/></device-event>)")) << text;
    EXPECT_FALSE (text.contains ("Other"));
    // Both controls are read with "50%", but the number stays only for pads.position; pads.level
    // comes back with a plain "%".
    EXPECT_TRUE (text.contains (R"(<control alias="pads.position" value="50%"/>)")) << text;
    EXPECT_TRUE (text.contains (R"(<control alias="pads.level" value="%"/>)")) << text;
    EXPECT_TRUE (text.contains (R"(<control alias="pads.play" value="true" modifiers="ML1"/>)")) << text;
    EXPECT_TRUE (text.contains (R"(<control alias="pads.play" value="miditext"/><miditext kind="DENONS3700_1" channel="1"/>)")) << text;
    // Covers three dropped mappings: note 0x2 had the blank value, pads.fire is not written
    // although its alias is known, and the only value="false" belonged to the mapping with the
    // unknown MIDI type.
    EXPECT_FALSE (text.contains (R"(type="Note" parameter="0x2")") || text.contains ("pads.fire") || text.contains (R"(value="false")")) << text;
    // What was dropped or tidied in the first pass must not change again in the second.
    EXPECT_EQ (readAndWrite (text), text);

    // A second document leaves nothing of the first.
    EXPECT_EQ (readAndWrite ("<output-mappings/>"), "<output-mappings/>");
}

TEST_F (MidiOutputMappingsFileTest, TitlesGoToTheDisplaysTheFileNames)
{
    const juce::String xml = R"(<output-mappings><device-event name="Startup"/><mapping><control alias="pads.title" value="miditext"/>)"
                             R"(<miditext kind="DENONS3700_1" channel="1"/><miditext kind="DENONHC4500_2" channel="2"/></mapping></output-mappings>)";
    const auto text = readAndWrite (xml);
    EXPECT_TRUE (text.contains (R"(<mapping><control alias="pads.title" value="miditext"/><miditext kind="DENONS3700_1" channel="1"/><miditext kind="DENONHC4500_2" channel="2"/></mapping>)")) << text;
    // Shut down, both displays are blanked.
    EXPECT_EQ (set->getResetEvents().size(), 56u);

    // A chip that ends the chain and records what reaches its input. The pin is made by its member
    // initializer, which runs before the constructor body, so addInput receives a finished pin.
    struct Capture : mapping::Chip
    {
        Capture() { addInput ("midiBuffer", input, {}); }
        // Messages are appended, so the record keeps everything from the first call of process on,
        // in order of arrival.
        void process (mapping::ChipPin*) override { for (const auto m : input->getBuffer()) messages.push_back (m.getMessage()); }
        midi::MidiBufferPin* const input = new midi::MidiBufferPin (this);
        std::vector<juce::MidiMessage> messages;
    };
    core::Ref<Capture> capture (new Capture());
    // Connected before the title is set, as the messages are counted right after that call.
    set->getOutputPin().connect (capture->input);
    set->getInputPin().set (control::ControlState (pads.title, control::ControlValue::string ("Hi")));
    ASSERT_EQ (capture->messages.size(), 56u);
    // The letter H is 0x48, and its two halves arrive as separate controller values: first 4, then
    // 8.
    EXPECT_EQ (capture->messages[0].getControllerValue(), 4);
    EXPECT_EQ (capture->messages[1].getControllerValue(), 8);
    // Both displays get the title in one run of 56 messages; by index 32 the run has reached the
    // second display, on channel 2.
    EXPECT_EQ (capture->messages[32].getChannel(), 2);
    EXPECT_EQ (capture->messages[32].getControllerNumber(), 0x0e);
}

TEST_F (MidiOutputMappingsFileTest, MappingsOfUnknownAliasesAreBuiltOnceRegistered)
{
    readAndWrite (R"(<output-mappings><mapping><control alias="pads.loop" value="true"/><midi type="Note" parameter="0x25" channel="1" value="127"/></mapping></output-mappings>)");
    // With the alias still unknown, an attempt to resolve must leave the mapping waiting and not
    // discard it, or the later attempt would find nothing to build.
    set->resolvePending();
    EXPECT_TRUE (set->getMappedAddresses().empty());
    aliases.addAlias ("pads.loop", pads.loop);
    // The second call must find nothing left to do. A set of addresses cannot show a duplicate,
    // but the exact text compared below would show a mapping written twice.
    set->resolvePending();
    set->resolvePending();
    EXPECT_EQ (set->getMappedAddresses(), (std::set<control::ControlAddress> { pads.loop }));
    // Built, the lamp is switched off at start-up and shut-down, as the next reading will have it.
    EXPECT_EQ (written(), R"(<output-mappings><device-event name="Shutdown"><midi type="Note" parameter="0x25" channel="1" value="0"/></device-event>)"
                          R"(<device-event name="Startup"><midi type="Note" parameter="0x25" channel="1" value="0"/></device-event>)"
                          R"(<mapping><control alias="pads.loop" value="true"/><midi type="Note" parameter="0x25" channel="1" value="127"/></mapping></output-mappings>)");
}

} // namespace midi_output_mappings_file_test
