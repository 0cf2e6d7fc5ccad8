/*
 * Checks how a text becomes MIDI controller messages for DJ player displays, from the XML that
 * names the displays to the bytes sent. MidiText writes to the output pin of a Display chip, which
 * is connected to the same chip's input, so each batch sent comes back to process and is kept as
 * hexadecimal text. Tests fetch the batches with take, which also empties the store, and decode
 * them with codesOf. Scrolling advances with the message loop, so the scrolling test has to run
 * that loop to see further batches.
 */
#include "mapping/Chip.h"
#include "midi/text/MidiText.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace midi_text_test
{

/** Keeps each batch that reaches it as hexadecimal texts of its messages. */
class Display : public mapping::Chip
{
public:
    Display()
    {
        addInput ("midiBuffer", input, {});
        addOutput ("output", output);
        // Loops the chip back onto itself: what is written to the output arrives at the input and
        // triggers process.
        output->connect (input);
    }

    void process (mapping::ChipPin*) override
    {
        juce::StringArray batch;

        for (const auto metadata : input->getBuffer())
            batch.add (juce::String::toHexString (metadata.data, metadata.numBytes).toUpperCase());

        // The lock covers just the append; the batch is built beforehand from local data.
        const std::scoped_lock scoped (lock);
        batches.push_back (batch);
    }

    std::vector<juce::StringArray> take()
    {
        const std::scoped_lock scoped (lock);
        // Leaves an empty list behind, so the next call returns just what has arrived since this
        // one.
        return std::exchange (batches, {});
    }

    midi::MidiBufferPin* const input = new midi::MidiBufferPin (this);
    midi::MidiBufferPin* const output = new midi::MidiBufferPin (this);
    std::mutex lock;
    std::vector<juce::StringArray> batches;
};

// The text is given a raw pointer to the display's pin, so the display has to outlive it; the
// tests declare the display first.
std::unique_ptr<midi::MidiText> textOn (Display& display, const char* miditexts)
{
    auto text = std::make_unique<midi::MidiText> (display.output);
    text->readXml (*juce::parseXML (juce::String ("<mapping>") + miditexts + "</mapping>"));
    return text;
}

/** The characters a batch shows on one field: each pair of messages gives back its device code. */
juce::String codesOf (const juce::StringArray& batch, int first, int count)
{
    // The last hex digit of each message is half a code, high half first: "B0 01 04" and "B0 21
    // 01" give "41", the letter A. The argument first counts messages, not characters, so it
    // advances by two per position.
    juce::String codes;

    for (int i = first; i < first + 2 * count; i += 2)
        codes << batch[i].getLastCharacters (1) << batch[i + 1].getLastCharacters (1) << " ";

    return codes.trimEnd();
}

TEST (MidiText, CharactersTravelAsTwoControllerMessagesPerPosition)
{
    core::Ref<Display> display (new Display());
    const auto first = textOn (*display, R"(<miditext kind="DENONHC4500_1" channel="1"/>)");
    first->setText ("A$z~");
    auto batches = display->take();
    ASSERT_EQ (batches.size(), 1u);
    ASSERT_EQ (batches[0].size(), 24);
    EXPECT_EQ (batches[0][0], "B0 01 04");
    EXPECT_EQ (batches[0][1], "B0 21 01");
    // Letters keep their ASCII codes, but "$" and "~" are sent as AB and 10 on this kind of
    // display, and as 24 and 00 on the one below.
    EXPECT_EQ (codesOf (batches[0], 0, 4), "41 AB 7A 10");
    // Position 5 skips controller 0x06, and the rest are spaces.
    EXPECT_EQ (batches[0][10], "B0 07 02");
    EXPECT_EQ (batches[0][23], "B0 2D 00");

    const auto second = textOn (*display, R"(<miditext kind="DENONS3700_2" channel="2"/>)");
    second->setText ("ABCDEFGHIJKLA$~Z");
    batches = display->take();
    ASSERT_EQ (batches[0].size(), 32);
    // Message 24 opens position 13, the second "A". Channel 2 makes the status byte B1.
    EXPECT_EQ (batches[0][24], "B1 6C 04");
    EXPECT_EQ (batches[0][25], "B1 70 01");
    EXPECT_EQ (batches[0][27], "B1 75 04");
    EXPECT_EQ (codesOf (batches[0], 26, 3), "24 00 5A");
}

TEST (MidiText, DisplaysAreReadByKindAndChannel)
{
    core::Ref<Display> display (new Display());
    // Channels may be decimal or hexadecimal with spaces around them, and a repeated display is
    // kept. Entries with a lower-case kind, an unknown kind, no channel or channel 17 are dropped.
    const auto text = textOn (*display, R"(<miditext kind="DENONHC4500_2" channel="0x0A"/><miditext kind=" DENONHC4500_2 " channel="0X0a"/>)"
                                        R"(<miditext kind="DENONHC4500_1" channel=" 3 "/><miditext kind="denonhc4500_1" channel="1"/>)"
                                        R"(<miditext kind="DENONHC4500_1"/><miditext kind="DENONHC4500_1" channel="17"/><miditext kind="Other" channel="1"/>)");
    juce::XmlElement written ("mapping");
    text->writeXml (written);
    EXPECT_EQ (written.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               R"(<mapping><miditext kind="DENONHC4500_2" channel="10"/><miditext kind="DENONHC4500_2" channel="10"/><miditext kind="DENONHC4500_1" channel="3"/></mapping>)");

    const auto both = textOn (*display, R"(<miditext kind="DENONHC4500_1" channel="1"/><miditext kind="DENONS3700_1" channel="1"/>)");
    const auto clear = both->getClearEvents();
    // Clearing writes a full field for each display: 12 positions and 16 positions at two messages
    // each give 24 + 32 = 56.
    ASSERT_EQ (clear.size(), 56u);
    EXPECT_EQ (clear[23].getMessage().getControllerNumber(), 0x2d);
    EXPECT_EQ (clear[54].getMessage().getControllerNumber(), 0x5b);
}

TEST (MidiText, LongTextsScrollAndTheSameTextSendsNothing)
{
    core::Ref<Display> display (new Display());
    const auto text = textOn (*display, R"(<miditext kind="DENONHC4500_1" channel="1"/><miditext kind="DENONS3700_1" channel="1"/>)");

    // An empty text on a fresh display sends nothing, so the single batch expected below comes
    // from the first of the two equal texts.
    text->setText ("");
    text->setText ("ABCDEFGHIJKL");
    text->setText ("ABCDEFGHIJKL");
    auto batches = display->take();
    ASSERT_EQ (batches.size(), 1u);
    EXPECT_EQ (batches[0].size(), 56);

    // Thirteen characters scroll on the 12-character field only; the wider field is written once.
    text->setText ("ABCDEFGHIJKLM");
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
        for (const auto& batch : display->take())
            batches.push_back (batch);
        // Fifteen batches are the first text, the full write of the new one, and 13 scroll steps,
        // one per character.
        return batches.size() >= 15; }));
    text->stopScrolling();

    EXPECT_EQ (batches[1].size(), 56);
    EXPECT_EQ (codesOf (batches[1], 24, 14), "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 20");

    for (size_t tick = 2; tick < 15; ++tick)
    {
        ASSERT_EQ (batches[tick].size(), 24) << tick;
        // Tick 2 shows the text from its start, tick 3 begins at "B", and tick 14 has offset 12:
        // "M" followed by eleven spaces.
        const auto offset = (int) (tick - 2);
        juce::String expected;

        for (int i = 0; i < 12; ++i)
            expected << (offset + i < 13 ? juce::String::toHexString ('A' + offset + i).toUpperCase() : "20") << " ";

        EXPECT_EQ (codesOf (batches[tick], 0, 12), expected.trimEnd()) << tick;
    }

    // Stopped: the same text stays where it was; another is written from its start.
    display->take();
    text->setText ("ABCDEFGHIJKLM");
    text->setText ("N");
    batches = display->take();
    ASSERT_EQ (batches.size(), 1u);
    EXPECT_EQ (codesOf (batches[0], 0, 2), "4E 20");
}

} // namespace midi_text_test
