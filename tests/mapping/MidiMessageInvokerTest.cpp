#include "mapping/midi/MidiIOSelector.h"
#include "mapping/midi/MidiMessageInvoker.h"
#include "tests/mapping/JackMidiLink.h"
#include "tests/mapping/KeyboardDeck.h"
#include "tests/support/JackServer.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace midi_message_invoker_test
{

/** A virtual output that keeps what it is sent. */
struct Kept : midi::VirtualMidiOut
{
    explicit Kept (const char* outputName) : name (outputName) {}
    juce::String getName() const override { return name; }
    // Counts events, not buffers; an empty buffer would leave it unchanged.
    void send (const juce::MidiBuffer& buffer) override { sent += buffer.getNumEvents(); }

    const juce::String name;
    int sent = 0;
};

// One note-on on channel 1; the note number tells the buffers of a test apart.
juce::MidiBuffer lights (int note)
{
    juce::MidiBuffer buffer;
    buffer.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 127), 0);
    return buffer;
}

// Takes outputs out of the static registry when a test ends, also when an assertion returns early.
// Declare it after the outputs it lists, so that it is destroyed while they still exist.
struct Unregister
{
    ~Unregister()
    {
        // A test may have unregistered one of these already; doing it again must be harmless.
        for (auto* output : outputs)
            midi::MidiMessageInvoker::unregisterVirtualOutput (output);
    }

    std::vector<midi::VirtualMidiOut*> outputs;
};

TEST (MidiMessageInvokerTest, FeedbackReachesAJackMidiClient)
{
    test_support::JackServer server;
    ASSERT_TRUE (server.isRunning());
    mapping_test::JackMidiLink link ("Feedback Port");
    ASSERT_TRUE (link.isOpen());
    midi::MidiMessageInvoker::registerVirtualOutput (&link);
    Unregister unregister { { &link } };

    core::Ref<midi::MidiMessageInvoker> invoker (new midi::MidiMessageInvoker());
    invoker->getMidiOutputPin()->set ("Feedback Port");
    EXPECT_FALSE (invoker->hasOutput()) << "not enabled yet";
    // Set while disabled, so it must be dropped rather than kept for later: the first message
    // captured below has to be note 40, not 36.
    invoker->getMidiBufferPin()->setBuffer (lights (36));
    invoker->getEnablingPin()->set (true);
    ASSERT_TRUE (invoker->hasOutput());
    // Sent again until heard: on a loaded machine the client's first cycles may pass before its
    // port reads anything.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
        invoker->getMidiBufferPin()->setBuffer (lights (40));
        return ! link.getCaptured().empty();
    }, 60000));
    // 0x90 is the status byte of a note-on on channel 1, followed by note and velocity.
    EXPECT_EQ (link.getCaptured()[0], (std::vector<std::uint8_t> { 0x90, 40, 127 })) << "only what was sent while enabled";

    midi::MidiMessageInvoker::unregisterVirtualOutput (&link);
    // Unregistering leaves the invoker's choice of name as it was; it finds the output gone when
    // it is next given something to send.
    invoker->getMidiBufferPin()->setBuffer (lights (41));   // detached here
    EXPECT_FALSE (invoker->hasOutput());
}

TEST (MidiMessageInvokerTest, OutputsAreFoundByNameAndTheCompanionByItsWord)
{
    Kept first ("Pads"), second ("Pads"), other ("Lights");
    Unregister unregister { { &first, &second, &other } };

    // Two outputs share a name and one is registered twice. Lookup by name gives the one
    // registered first, while unregistering goes by pointer, so removing second leaves first in
    // place.
    for (auto* output : { &first, &second, &other, &first })
        midi::MidiMessageInvoker::registerVirtualOutput (output);

    midi::MidiMessageInvoker::registerVirtualOutput (nullptr);
    EXPECT_EQ (midi::MidiMessageInvoker::findVirtualOutput ("Pads"), &first);
    midi::MidiMessageInvoker::unregisterVirtualOutput (&second);
    EXPECT_TRUE (midi::MidiMessageInvoker::isVirtualOutputRegistered (&first));
    EXPECT_FALSE (midi::MidiMessageInvoker::isVirtualOutputRegistered (&second));
    EXPECT_EQ (midi::MidiMessageInvoker::findVirtualOutput ("Lights"), &other);
    // Names are matched with their case.
    EXPECT_EQ (midi::MidiMessageInvoker::findVirtualOutput ("pads"), nullptr);
    midi::MidiMessageInvoker::unregisterVirtualOutput (nullptr);

    int toCompanion = 0;
    midi::MidiMessageInvoker::setCompanionSender ([&toCompanion] (const juce::MidiBuffer& buffer) { toCompanion += buffer.getNumEvents(); });
    core::Ref<midi::MidiMessageInvoker> invoker (new midi::MidiMessageInvoker());
    invoker->getEnablingPin()->set (true);
    invoker->getMidiOutputPin()->set ("Pads");
    invoker->getMidiBufferPin()->setBuffer (lights (1));
    EXPECT_EQ (first.sent, 1);
    // Switching off lets go of the output at once, without waiting for a buffer.
    invoker->getEnablingPin()->set (false);
    EXPECT_FALSE (invoker->hasOutput());
    invoker->getMidiBufferPin()->setBuffer (lights (9));
    EXPECT_EQ (first.sent, 1) << "switched off: nothing goes out";
    invoker->getEnablingPin()->set (true);

    // This word leads to the companion sender instead of the registry, so the invoker is sending
    // while it has no output.
    invoker->getMidiOutputPin()->set ("VESK");
    EXPECT_TRUE (invoker->isSendingToCompanion());
    EXPECT_FALSE (invoker->hasOutput()) << "the companion is no output";
    invoker->getMidiBufferPin()->setBuffer (lights (2));
    EXPECT_EQ (toCompanion, 1);
    EXPECT_EQ (first.sent, 1);

    invoker->getMidiOutputPin()->set ("Nothing of that name");
    invoker->getMidiBufferPin()->setBuffer (lights (3));
    EXPECT_FALSE (invoker->hasOutput());
    EXPECT_FALSE (invoker->isSendingToCompanion());
    EXPECT_EQ (toCompanion, 1) << "dropped";
    // The sender refers to a local counter, so it is cleared before that counter goes out of
    // scope.
    midi::MidiMessageInvoker::setCompanionSender ({});
}

/** Records the states the centre delivers. */
struct Delivered : control::StateChangeListener
{
    // The lock lets a test poll through get(), which returns a copy, whichever thread delivers the
    // states.
    void stateChanged (const control::ControlState& state) override
    {
        const std::scoped_lock guard (mutex);
        tags.push_back (state.refreshTag);
    }

    std::vector<int> get()
    {
        const std::scoped_lock guard (mutex);
        return tags;
    }

    std::mutex mutex;
    std::vector<int> tags;
};

TEST (MidiMessageInvokerTest, TheRefreshPublishesTheStatesOfItsAddresses)
{
    mapping_test::KeyboardWorld world;
    Delivered delivered;
    world.centre.addListener (&delivered);
    core::Ref<midi::MidiMessageInvoker> invoker (new midi::MidiMessageInvoker());
    invoker->setRefreshAddresses ({ world.deck.count, world.deck.level, world.deck.fire });
    // Called directly, so the test does not have to wait for a timer.
    invoker->timerCallback();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&delivered] { return delivered.get().size() >= 3; }));
    EXPECT_EQ (delivered.get(), (std::vector<int> { 1, 1, 1 })) << "each control's state, tagged as a refresh";
    // Removed by hand because delivered is destroyed before the world that would still point to
    // it.
    world.centre.removeListener (&delivered);
}

TEST (MidiIOSelectorTest, TheChosenInputAndItsOutputFollowTheDeviceList)
{
    juce::StringArray devices { "Pad A", "Pad B" };
    int listings = 0;
    // Both hooks are static and refer to locals of this test, so they are replaced at the end with
    // ones that refer to nothing.
    midi::MidiIOSelector::listInputs = [&devices] { return devices; };
    midi::MidiIOSelector::beforeListing = [&listings] { ++listings; };
    core::Ref<midi::MidiIOSelector> selector (new midi::MidiIOSelector());
    EXPECT_EQ (listings, 1);
    auto* in = static_cast<mapping::StringPin*> (selector->getOutput ("midiIn"));
    auto* out = static_cast<mapping::StringPin*> (selector->getOutput ("midiOut"));

    // Items are identified by the hash of their name. The synchronous notification updates the
    // pins before the call returns, so they can be read straight away.
    selector->getComboBox().setSelectedId (juce::String ("Pad B").hashCode(), juce::sendNotificationSync);
    EXPECT_EQ (in->get(), "Pad B");
    // The output stays empty until the toggle is on; from then on it follows the chosen input.
    EXPECT_EQ (out->get(), "");
    selector->getToggle().setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (out->get(), "Pad B");
    juce::String input, output;
    selector->getSelection (input, output);
    EXPECT_EQ (input + "|" + output, "Pad B|Pad B");

    devices = { "Pad A" };
    selector->refresh();
    // In a JUCE combo box, id 0 means that nothing is selected. Both pins must be emptied with it,
    // so nothing stays tied to the missing device.
    EXPECT_EQ (selector->getComboBox().getSelectedId(), 0) << "the chosen device went away";
    EXPECT_EQ (in->get(), "");
    EXPECT_EQ (out->get(), "");

    selector->setInput ({});
    EXPECT_FALSE (selector->getToggle().getToggleState());
    // The toggle follows the names given: an empty input switches it off, an output that is in the
    // list switches it on.
    selector->setOutput ("Pad A");
    EXPECT_TRUE (selector->getToggle().getToggleState());

    selector->setSize (400, 40);
    // The box is centred in the height: 12 + 16 + 12 = 40.
    EXPECT_EQ (selector->getComboBox().getBounds(), juce::Rectangle<int> (50, 12, 220, 16));
    midi::MidiIOSelector::listInputs = [] { return juce::StringArray(); };
    midi::MidiIOSelector::beforeListing = {};
}

} // namespace midi_message_invoker_test
