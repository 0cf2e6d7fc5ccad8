// The plug-in MIDI bridge as a host and the program use it: the host's events reach the program's
// input, the program's messages reach the host once, and senders on other threads never lose one.
#include "mapping/midi/MidiMessageInvoker.h"
#include "program/marlowfen/VstMidi.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vst_midi_test
{

/** The program's "VST MIDI" input as the test sees it: the notes it heard. */
struct HeardInput : juce::MidiInputCallback
{
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override
    {
        EXPECT_EQ (source, nullptr);
        notes.push_back (message.getNoteNumber());
    }

    std::vector<int> notes;
};

juce::MidiBuffer hostBlock (std::initializer_list<int> notes)
{
    juce::MidiBuffer buffer;
    int position = 0;

    for (const int note : notes)
        buffer.addEvent (juce::MidiMessage::noteOn (1, note, 0.5f), position++);

    return buffer;
}

std::vector<int> notesOf (const juce::MidiBuffer& buffer)
{
    std::vector<int> notes;

    for (const auto event : buffer)
        notes.push_back (event.getMessage().getNoteNumber());

    return notes;
}

} // namespace vst_midi_test

using namespace vst_midi_test;

TEST (VstMidi, TheHostsEventsReachTheInputAndTheProgramsMessagesReachTheHostOnce)
{
    HeardInput heard;

    const struct
    {
        bool hasInput;
        std::vector<int> heardNotes;
    } cases[] = { { true, { 60, 62 } }, { false, {} } };

    for (const auto& c : cases)
    {
        heard.notes.clear();
        marlowfen_engine::VstMidi bridge ([&] { return c.hasInput ? &heard : nullptr; });
        bridge.openInput();
        EXPECT_EQ (bridge.getName(), "VST MIDI");

        bridge.sendMessage (juce::MidiMessage::noteOn (1, 70, 0.5f));
        bridge.sendMessage (juce::MidiMessage::noteOn (1, 71, 0.5f));

        auto block = hostBlock ({ 60, 62 });
        bridge.processBlock (block);
        EXPECT_EQ (heard.notes, c.heardNotes) << c.hasInput;
        // Only the program's messages go back, at the block's first sample.
        EXPECT_EQ (notesOf (block), (std::vector<int> { 70, 71 })) << c.hasInput;

        for (const auto event : block)
            EXPECT_EQ (event.samplePosition, 0);

        auto next = hostBlock ({ 64 });
        bridge.processBlock (next);
        EXPECT_TRUE (notesOf (next).empty()) << "a message went back twice, or the host's came back";
    }
}

TEST (VstMidi, AClosedInputHearsNothingMore)
{
    HeardInput heard;
    marlowfen_engine::VstMidi bridge ([&] { return &heard; });
    bridge.openInput();
    bridge.close();

    auto block = hostBlock ({ 60 });
    bridge.processBlock (block);
    EXPECT_TRUE (heard.notes.empty());
}

TEST (VstMidi, MessagesSentFromManyThreadsWhileBlocksRunAllReachTheHostOnce)
{
    marlowfen_engine::VstMidi bridge ([] { return nullptr; });
    constexpr int senders = 4, messagesEach = 2000;
    std::atomic<int> sendersDone { 0 };
    std::vector<std::thread> threads;

    for (int s = 0; s < senders; ++s)
        threads.emplace_back ([&bridge, &sendersDone, s]
        {
            for (int i = 0; i < messagesEach; ++i)
                bridge.sendMessage (juce::MidiMessage::noteOn (1, s, 0.5f));

            ++sendersDone;
        });

    // The audio thread: blocks until every sender ended and one more block took the rest.
    int received = 0;
    std::thread audio ([&]
    {
        juce::MidiBuffer block;
        bool lastRound = false;

        while (! lastRound)
        {
            lastRound = sendersDone.load() == senders;
            bridge.processBlock (block);
            received += block.getNumEvents();
        }
    });

    for (auto& t : threads)
        t.join();

    audio.join();
    EXPECT_EQ (received, senders * messagesEach);
}

// A controller mapping whose feedback is named "VST MIDI" sends its lamps to the host through the
// bridge, for as long as the bridge exists.
TEST (VstMidi, FeedbackToItsNameGoesToTheHost)
{
    core::Ref<midi::MidiMessageInvoker> feedback (new midi::MidiMessageInvoker());
    {
        marlowfen_engine::VstMidi bridge ([] { return nullptr; });
        feedback->getMidiOutputPin()->set ("VST MIDI");
        feedback->getEnablingPin()->set (true);
        EXPECT_TRUE (feedback->hasOutput());
        juce::MidiBuffer lamps;
        lamps.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 127), 0);
        lamps.addEvent (juce::MidiMessage::noteOn (1, 37, (juce::uint8) 0), 0);
        feedback->getMidiBufferPin()->setBuffer (lamps);

        auto block = hostBlock ({});
        bridge.processBlock (block);
        EXPECT_EQ (notesOf (block), (std::vector<int> { 36, 37 }));
    }

    EXPECT_EQ (midi::MidiMessageInvoker::findVirtualOutput ("VST MIDI"), nullptr) << "a bridge gone is no output";
    juce::MidiBuffer late;
    late.addEvent (juce::MidiMessage::noteOn (1, 38, (juce::uint8) 127), 0);
    feedback->getMidiBufferPin()->setBuffer (late);
    EXPECT_FALSE (feedback->hasOutput());
}
