/*
 * Drives a MidiEventQueue from the device side and watches what comes out on the graph side.
 * Routing and Companion stand in for the sources of input and call the queue from the test's own
 * thread or from spawned ones. The queue holds what they send until it is drained, by hand or by
 * the message loop, and then stores each event into the connected Recorder or SlowGraph. Most
 * waits therefore pump the message loop until a count is reached. The last test leaves the queue
 * aside and checks how MidiEvent values compare and read, and what their pins accept.
 */
#include "mapping/midi/MidiEventQueue.h"
#include "mapping/midi/ProcessMidiInputs.h"

#include "base/core/Ref.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/StallMeter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace midi_event_queue_test
{

using juce::MidiMessage;
using midi::MidiEvent;

/** An input manager in miniature: known device names, a routing lock held while callbacks run (so a
    removed callback is never called again), and a log of what the queue asked of it. */
class Routing : public midi::MidiInputRouting
{
public:
    explicit Routing (std::set<juce::String> knownNames) : known (std::move (knownNames)) {}

    bool addCallback (const juce::String& name, midi::MidiInCallback* callback) override
    {
        const std::scoped_lock lock (routingLock);
        // Logged before the name is checked, so a refused registration still shows up as an "add"
        // in the expected calls.
        log.push_back ("add " + name);

        if (known.count (name) == 0)
            return false;

        callbacks[name].insert (callback);
        return true;
    }

    void removeCallback (const juce::String& name, midi::MidiInCallback* callback) override
    {
        const std::scoped_lock lock (routingLock);
        log.push_back ("remove " + name);
        // Removing a name whose add was refused is harmless: operator[] makes an empty set and
        // erase finds nothing in it.
        callbacks[name].erase (callback);
    }

    bool startInput (const juce::String& name, bool pair) override { log.push_back ("start " + name + (pair ? " hi-res" : "")); return true; }
    bool stopInput (const juce::String& name) override { log.push_back ("stop " + name); return true; }

    /** The device's input thread. */
    void deliver (const juce::String& name, const MidiMessage& message)
    {
        // The mutex is not recursive, so a callback must not add or remove callbacks from inside
        // its handler; it would deadlock here. In return, removeCallback waits for a delivery in
        // progress, after which the callback may be destroyed.
        const std::scoped_lock lock (routingLock);

        for (auto* callback : callbacks[name])
            callback->handleIncomingEvent (name, MidiEvent (message));
    }

    // Empties the log as it reads it, so each check sees just the calls made since the one before.
    std::vector<juce::String> takeLog() { return std::exchange (log, {}); }

private:
    const std::set<juce::String> known;
    std::mutex routingLock;
    std::map<juce::String, std::set<midi::MidiInCallback*>> callbacks;
    std::vector<juce::String> log;
};

/** The rest of a device's graph: keeps every event stored into its input. */
class Recorder : public mapping::Chip
{
public:
    // The pin exists by now: default member initialisers run before the constructor body, wherever
    // they stand in the class.
    Recorder() { addInput ("event", input, {}); }
    void process (mapping::ChipPin*) override
    {
        events.push_back (input->get());

        // Runs after the event is stored, so a handler can read it as events.back().
        if (onEvent)
            onEvent();
    }

    midi::MidiEventPin* const input = new midi::MidiEventPin (this);
    std::vector<MidiEvent> events;
    std::function<void()> onEvent;
};

TEST (MidiEventQueueTest, PinsRegisterOpenAndCloseTheDevice)
{
    // One pin set from text, the exact routing calls this must cause, and whether the queue counts
    // as plugged afterwards. An enabled or hi-res change makes one start or stop call; a name
    // change removes the old name first.
    struct Step
    {
        const char* pin;
        const char* text;
        std::vector<juce::String> calls;
        bool plugged;
    };

    // The steps share one queue, so each starts from the state the last one left. "Missing" is
    // refused, so no start or stop follows, yet it is still removed when "Pads" takes over. "Pads"
    // gets a stop because the first step switched the queue off. Going from "Pads" to "Knobs"
    // makes no stop call, just the remove. The empty name is asked for like any other and refused,
    // since it is not among the known ones.
    const std::vector<Step> steps {
        { "enablingInput", "off", {}, false },                                    // no device yet: nothing to close
        { "midiInput", "Missing", { "add Missing" }, false },
        { "midiInput", "Pads", { "remove Missing", "add Pads", "stop Pads" }, true },
        { "hiResPin", "on", { "stop Pads" }, true },
        { "enablingInput", "on", { "start Pads hi-res" }, true },
        { "hiResPin", "off", { "start Pads" }, true },
        { "midiInput", "Knobs", { "remove Pads", "add Knobs", "start Knobs" }, true },
        { "midiInput", "", { "remove Knobs", "add " }, false },
    };

    Routing routing ({ "Pads", "Knobs" });
    {
        core::Ref<midi::MidiEventQueue> queue (new midi::MidiEventQueue (routing));
        EXPECT_TRUE (queue->getEnablingPin().get());
        EXPECT_FALSE (queue->getHiResPin().get());

        for (const auto& step : steps)
        {
            ASSERT_TRUE (queue->getInput (step.pin)->setFromString (step.text, true)) << step.pin;
            EXPECT_EQ (routing.takeLog(), step.calls) << step.pin << " " << step.text;
            EXPECT_EQ (queue->isPlugged(), step.plugged) << step.pin << " " << step.text;
        }

        // Plugs a device in again so that the queue has something to give up when the scope ends;
        // taking the log discards the calls this makes.
        queue->getMidiInputPin().set ("Pads");
        routing.takeLog();
    }
    // Destruction unregisters the callback but makes no stop call.
    EXPECT_EQ (routing.takeLog(), (std::vector<juce::String> { "remove Pads" }));
}

TEST (MidiEventQueueTest, EventsReachTheGraphStampedWithTheLiveModifiersOnlyWhileEnabled)
{
    // The channel kind is static and shared by the whole process, so the test sets it back to
    // noChannel at the end.
    control::ModifierCondition::setChannelKind (1, control::ModifierCondition::logicChannel);
    Routing routing ({ "Pads" });
    core::Ref<midi::MidiEventQueue> queue (new midi::MidiEventQueue (routing));
    core::Ref<Recorder> recorder (new Recorder());
    ASSERT_TRUE (queue->getOutputPin().connect (recorder->input));
    queue->getMidiInputPin().set ("Pads");

    // Delivered before the modifier goes on, yet expected to carry it: the condition is taken when
    // the event leaves the queue, not when it arrives.
    routing.deliver ("Pads", MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    queue->modifierChanged (1, control::ControlValue::logic (true));
    routing.deliver ("Pads", MidiMessage::controllerEvent (1, 7, 64));
    routing.deliver ("Pads", MidiMessage::pitchWheel (1, 9000));
    queue->drain();   // the modifier changed before the events are stamped, as on the message thread
    // The modifier is off by the time the release is drained. The release must still carry the
    // condition its press had, or the graph could not match the two.
    queue->modifierChanged (1, control::ControlValue::logic (false));
    routing.deliver ("Pads", MidiMessage::noteOff (1, 60));
    // The release is still queued at this point. Switching off stops new events from entering but
    // does not lose those already accepted, so it arrives as the fourth event.
    queue->getEnablingPin().set (false);
    routing.deliver ("Pads", MidiMessage::noteOn (1, 61, (juce::uint8) 100));   // dropped, never replayed
    queue->getEnablingPin().set (true);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return recorder->events.size() >= 4; }));
    // Four events have arrived; running what is still posted gives a wrongly kept fifth one the
    // chance to show up before the exact count is checked.
    test_support::runPostedMessages();

    ASSERT_EQ (recorder->events.size(), 4u);
    control::ModifierCondition ml1;
    ml1.setLogic (1, true);
    EXPECT_EQ (recorder->events[0].getCondition(), ml1);
    // A plain 7-bit controller value is scaled to 14 bits: 64 becomes 64 * 128 = 8192. The pitch
    // wheel below is 14-bit already, so its 9000 stays as it is.
    EXPECT_EQ (recorder->events[1].getHiResValue(), 64 * 128);
    EXPECT_EQ (recorder->events[1].getCondition(), ml1);
    EXPECT_EQ (recorder->events[2].getHiResValue(), 9000);
    EXPECT_TRUE (recorder->events[3].getMessage().isNoteOff());
    EXPECT_EQ (recorder->events[3].getCondition(), ml1);   // the release keeps its press's condition
    control::ModifierCondition::setChannelKind (1, control::ModifierCondition::noChannel);
}

TEST (MidiEventQueueTest, AQueueMadeByClassNameUsesTheManagerInstalledAtTheTime)
{
    Routing routing ({ "Pads" });
    core::Ref<midi::MidiEventQueue> queue (new midi::MidiEventQueue());
    queue->getMidiInputPin().set ("Pads");
    EXPECT_FALSE (queue->isPlugged()) << "no manager yet: no device is known";

    midi::ProcessMidiInputs::getInstance().install (&routing);
    queue->getMidiInputPin().set ("Pads");
    EXPECT_TRUE (queue->isPlugged());
    // The remove comes first although the earlier add reached no manager: the queue gives up its
    // previous name without asking whether it was ever plugged.
    EXPECT_EQ (routing.takeLog(), (std::vector<juce::String> { "remove Pads", "add Pads", "start Pads" }));

    // The manager goes first: the queue's later calls reach nothing.
    midi::ProcessMidiInputs::getInstance().install (nullptr);
    // The routing object is still alive here, so a stop or remove that reached it would appear in
    // the log. Both the switch-off and the destruction must stay silent.
    queue->getEnablingPin().set (false);
    queue = nullptr;
    EXPECT_TRUE (routing.takeLog().empty());
}

/** The companion module as the MIDI layer installs it: its thread delivers to its listeners under
    its own lock. */
struct Companion : midi::CompanionModule
{
    void addListener (midi::CompanionMidiListener* listener) override { const std::scoped_lock hold (lock); listeners.insert (listener); }
    void removeListener (midi::CompanionMidiListener* listener) override { const std::scoped_lock hold (lock); listeners.erase (listener); }

    void deliver (const MidiMessage& message)
    {
        // Held while listeners run, as in Routing: removeListener waits for a running delivery,
        // and a listener must not remove itself from inside the call.
        const std::scoped_lock hold (lock);
        for (auto* listener : listeners)
            listener->companionMidiReceived (message);
    }

    std::mutex lock;
    std::set<midi::CompanionMidiListener*> listeners;
};

TEST (MidiEventQueueTest, TheCompanionDeviceIsAlwaysPluggedAndHeardOnlyWhileEnabled)
{
    Routing routing ({ "Pads" });
    Companion companion;
    midi::CompanionModule::install (&companion);
    core::Ref<midi::MidiEventQueue> queue (new midi::MidiEventQueue (routing));
    core::Ref<Recorder> recorder (new Recorder());
    ASSERT_TRUE (queue->getOutputPin().connect (recorder->input));

    // This name selects the companion module. The routing knows just "Pads", so being plugged
    // cannot come from there.
    queue->getMidiInputPin().set ("VESK");
    EXPECT_TRUE (queue->isPlugged());
    EXPECT_TRUE (routing.takeLog().empty()) << "no MIDI input is opened for it";
    EXPECT_EQ (companion.listeners.size(), 1u);

    // The thread is joined before the message loop runs, so the event has to wait in the queue
    // until the loop delivers it.
    std::thread ([&companion] { companion.deliver (MidiMessage::noteOn (1, 36, (juce::uint8) 90)); }).join();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return recorder->events.size() == 1; }));
    EXPECT_EQ (recorder->events[0].getMessage().getNoteNumber(), 36);

    // Switching off takes the listener out of the module altogether; it does not stay registered
    // and ignore what it hears.
    queue->getEnablingPin().set (false);
    EXPECT_TRUE (companion.listeners.empty());
    queue->getEnablingPin().set (true);
    queue->getMidiInputPin().set ("Pads");
    EXPECT_TRUE (companion.listeners.empty()) << "another device leaves the module";
    // No "remove VESK" appears: the routing is not told about the companion's name, neither when
    // it is chosen nor when it is left.
    EXPECT_EQ (routing.takeLog(), (std::vector<juce::String> { "add Pads", "start Pads" }));

    queue->getMidiInputPin().set ("VESK");
    queue = nullptr;
    EXPECT_TRUE (companion.listeners.empty()) << "a queue that goes leaves the module";
    // The module is a local of this test, so the installed pointer is cleared before it goes out
    // of scope, and after the queue that used it is gone.
    midi::CompanionModule::install (nullptr);
}

/** Thread t sends controllers on channel t + 1 whose number and value count up from 0. */
MidiMessage numbered (int thread, int sequence)
{
    // Sequence 300 becomes controller 2 with value 44, and 2 * 128 + 44 gives 300 back. The
    // highest one sent, 599, is controller 4 with value 87, well below the fader's controller 100.
    return MidiMessage::controllerEvent (thread + 1, sequence / 128, sequence % 128);
}

TEST (MidiEventQueueTest, FourInputThreadsFeedOneQueueInOrderWhileTheGraphIsEdited)
{
    constexpr int threads = 4, perThread = 600;
    Routing routing ({ "Pads" });
    // The raw pointer lets the handler reach the queue without owning it, so that resetting held
    // below really destroys it.
    auto* queue = new midi::MidiEventQueue (routing);
    core::Ref<midi::MidiEventQueue> held (queue);
    core::Ref<Recorder> recorder (new Recorder()), passing (new Recorder());
    queue->getOutputPin().connect (recorder->input);
    queue->getMidiInputPin().set ("Pads");

    std::atomic<bool> stop { false };
    std::atomic<int> finished { 0 };
    std::vector<std::thread> inputs;

    for (int t = 0; t < threads; ++t)
        inputs.emplace_back ([&, t] {
            for (int n = 0; n < perThread; ++n)
                routing.deliver ("Pads", numbered (t, n));

            // Counted after the last numbered message is handed over. The main thread waits for
            // all four before it destroys the queue, so no numbered event is cut off by that.
            ++finished;

            // Then keep the input busy with a fader for a while, so the queue is destroyed while
            // messages flow: at a hand's pace, so that a full queue does not merge what the other
            // threads still send.
            for (int n = 0; ! stop && n < 16384; ++n)
            {
                routing.deliver ("Pads", MidiMessage::controllerEvent (t + 1, 100, n % 128));

                if (n % 4 == 3)
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        });

    // The message thread edits the graph with every event it delivers, while the inputs go on posting.
    // The second recorder is connected at every third event, fed by the next and cut off by the one after.
    int delivered = 0;
    std::vector<int> counted (threads, 0);   // of each thread's first perThread events
    recorder->onEvent = [&] {
        const auto& last = recorder->events.back().getMessage();

        // Leaves out the fader messages: controller 100 gives at least 100 * 128 = 12800, far
        // above perThread.
        if (last.getControllerNumber() * 128 + last.getControllerValue() < perThread)
            ++counted[(size_t) last.getChannel() - 1];

        // The edits happen in the middle of a delivery. Connecting during event 3 must not pass
        // event 3 on, event 4 gets through, and disconnecting during event 5 must cut off event 5
        // itself. At event 2 there is nothing to disconnect yet, which must do no harm.
        if (++delivered % 3 == 0)
            queue->getOutputPin().connect (passing->input);
        else if (delivered % 3 == 2)
            queue->getOutputPin().disconnect (passing->input);
    };

    // The counters are plain ints because the handler and this condition both run on the message
    // thread; finished is atomic because the input threads write it.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] {
        return finished == threads && counted == std::vector<int> (threads, perThread);
    }, 30000));

    held = nullptr;   // unregisters while the inputs still deliver
    stop = true;

    for (auto& input : inputs)
        input.join();

    // Runs what is still posted now that the queue is gone, so a leftover call into it would show
    // up here.
    test_support::runPostedMessages();

    std::vector<int> next (threads, 0);

    // Order is promised per thread, not between threads, so each channel has its own next number.
    // Once a channel has reached perThread, its remaining events are fader messages and are
    // skipped.
    for (const auto& event : recorder->events)
    {
        const auto t = event.getMessage().getChannel() - 1;
        const auto sequence = event.getMessage().getControllerNumber() * 128 + event.getMessage().getControllerValue();

        if (next[(size_t) t] < perThread)
            ASSERT_EQ (sequence, next[(size_t) t]++) << "thread " << t;
    }

    EXPECT_EQ (next, std::vector<int> (threads, perThread));
    // With 7 events, 4 and 7 went through: (7 - 1) / 3 = 2.
    EXPECT_EQ (passing->events.size(), (recorder->events.size() - 1) / 3);   // events 4, 7, 10...
}

/** A device's graph as a mapped performance costs it: each event takes a little while to run
    through. Only the count and the last event are kept, so a flood costs the test no memory. */
class SlowGraph : public mapping::Chip
{
public:
    SlowGraph() { addInput ("event", input, {}); }

    void process (mapping::ChipPin*) override
    {
        // Spins because a sleep could not be relied on to be this short. At 0.02 ms each, a
        // million events would take 20 seconds if none were dropped.
        const auto until = juce::Time::getMillisecondCounterHiRes() + 0.02;

        while (juce::Time::getMillisecondCounterHiRes() < until) {}

        last = input->get();
        ++count;
    }

    midi::MidiEventPin* const input = new midi::MidiEventPin (this);
    MidiEvent last;
    std::size_t count = 0;
};

TEST (MidiEventQueueTest, AFloodOfAMillionNotesLeavesTheMessageThreadServedAndTheQueueBounded)
{
    Routing routing ({ "Pads" });
    core::Ref<midi::MidiEventQueue> queue (new midi::MidiEventQueue (routing));
    core::Ref<SlowGraph> graph (new SlowGraph());
    ASSERT_TRUE (queue->getOutputPin().connect (graph->input));
    queue->getMidiInputPin().set ("Pads");

    test_support::StallMeter meter (5);
    std::atomic<bool> sent { false };
    std::atomic<std::size_t> mostPending { 0 };
    std::thread input ([&] {
        for (int n = 0; n < 1000000; ++n)
        {
            // Consecutive messages form a press and its release: n = 0 and 1 are note 0, n = 2 and
            // 3 are note 1, starting over after note 127.
            const auto note = (n / 2) % 128;
            routing.deliver ("Pads", n % 2 == 0 ? MidiMessage::noteOn (1, note, (juce::uint8) 100) : MidiMessage::noteOff (1, note));

            if (n % 1000 == 0)
                mostPending = std::max (mostPending.load(), queue->getPendingCount());
        }

        // The flood uses channel 1, so channel 16 marks the end. As the newest press it must
        // survive, since the oldest are the ones dropped.
        routing.deliver ("Pads", MidiMessage::noteOn (16, 127, (juce::uint8) 1));
        sent = true;
    });

    // The count is checked first because last is a default event until something has arrived.
    const auto lastArrived = [&] { return graph->count > 0 && graph->last.getMessage().getChannel() == 16; };
    const auto arrived = test_support::runMessageLoopUntil ([&] { return sent && lastArrived(); }, 180000);
    // Joined before the assertion, which returns on failure: destroying a thread that is still
    // joinable ends the program.
    input.join();

    ASSERT_TRUE (arrived) << "the last press is never dropped";
    EXPECT_LT (meter.getLongestGapMs(), test_support::promptMs);
    EXPECT_LE (mostPending.load(), midi::MidiEventQueue::defaultCapacity);
    // Shows that the flood really hit the bound; without drops the checks on gap and pending count
    // would prove little.
    EXPECT_GT (queue->getDroppedCount(), 0u);
    EXPECT_EQ (queue->getPendingCount(), 0u);
}

TEST (MidiEventQueueTest, AFullQueueKeepsTheLatestValueOfEachControlAndDropsTheOldestPresses)
{
    Routing routing ({ "Pads" });
    core::Ref<midi::MidiEventQueue> queue (new midi::MidiEventQueue (routing));
    core::Ref<Recorder> recorder (new Recorder());
    ASSERT_TRUE (queue->getOutputPin().connect (recorder->input));
    queue->getMidiInputPin().set ("Pads");
    const auto capacity = (int) midi::MidiEventQueue::defaultCapacity;

    // Nothing drains while these arrive: the message thread is busy elsewhere. Below the bound
    // nothing merges, so a button sent as a controller keeps its press and its release.
    routing.deliver ("Pads", MidiMessage::controllerEvent (1, 20, 127));
    routing.deliver ("Pads", MidiMessage::controllerEvent (1, 20, 0));

    // Press n carries n in its note and velocity; they fill the queue.
    const auto presses = capacity - 2;

    for (int n = 0; n < presses; ++n)
        routing.deliver ("Pads", MidiMessage::noteOn (2, n % 128, (juce::uint8) (1 + n / 128)));

    for (int value = 0; value < 128; ++value)
        routing.deliver ("Pads", MidiMessage::controllerEvent (1, 7, value));

    routing.deliver ("Pads", MidiMessage::pitchWheel (1, 9000));
    routing.deliver ("Pads", MidiMessage::noteOn (3, 64, (juce::uint8) 100));
    // In all, capacity + 130 messages were delivered. Of the 128 gone, 127 are sweep values
    // replaced by later ones and one is press 0. The fader and the wheel are kept on top of the
    // bound, which is why the count may exceed the capacity by two.
    EXPECT_EQ (queue->getPendingCount(), (std::size_t) capacity + 2);
    EXPECT_EQ (queue->getDroppedCount(), 128u);

    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return queue->getPendingCount() == 0; }, 30000));
    const auto& events = recorder->events;
    ASSERT_EQ (events.size(), (std::size_t) capacity + 2);
    EXPECT_EQ (events[0].getMessage().getControllerValue(), 127);
    EXPECT_EQ (events[1].getMessage().getControllerValue(), 0);

    // Starts at 1 because press 0 was dropped. The two button messages come first, so press n sits
    // at index n + 1 and the last one at index presses, just before the fader.
    for (int n = 1; n < presses; ++n)
    {
        const auto& press = events[(std::size_t) n + 1].getMessage();
        ASSERT_TRUE (press.isNoteOn());
        ASSERT_EQ ((press.getVelocity() - 1) * 128 + press.getNoteNumber(), n) << "the oldest press went, the rest in order";
    }

    const auto& fader = events[(std::size_t) presses + 1].getMessage();
    EXPECT_TRUE (fader.isControllerOfType (7));
    EXPECT_EQ (fader.getControllerValue(), 127) << "one event for the sweep, at its last value";
    EXPECT_EQ (events[(std::size_t) presses + 2].getMessage().getPitchWheelValue(), 9000);
    EXPECT_EQ (events.back().getMessage().getNoteNumber(), 64);
}

TEST (MidiEventTest, KeysPairNotesWithTheirReleasesAndValuesReadAtFourteenBits)
{
    // One event with the resolution, 14-bit value and controller number it must report. Notes and
    // the empty event have neither value nor controller, so both read 0.
    struct Case
    {
        const char* name;
        MidiEvent event;
        bool hiRes;
        int value;
        int controller;
    };

    // The high byte of a pair. Controller 39 is 7 + 32, the low byte that belongs to controller 7
    // in MIDI, so the pair reports controller 7 and the value 100 * 128 + 127 = 12927.
    const MidiEvent high (MidiMessage::controllerEvent (1, 7, 100));
    const Case cases[] = {
        { "note", MidiEvent (MidiMessage::noteOn (2, 60, (juce::uint8) 90)), false, 0, 0 },
        { "controller", MidiEvent (MidiMessage::controllerEvent (1, 7, 127)), false, 127 * 128, 7 },
        { "pitch wheel at its top", MidiEvent (MidiMessage::pitchWheel (1, 16383)), true, 16383, 0 },
        { "high byte", MidiEvent (MidiMessage::controllerEvent (1, 7, 5), MidiEvent::highByte), true, 5 * 128, 7 },
        { "pair", MidiEvent (MidiMessage::controllerEvent (1, 39, 127), high), true, 100 * 128 + 127, 7 },
        { "empty", MidiEvent(), false, 0, 0 },
        { "unknown resolution reads plain", MidiEvent (MidiMessage::controllerEvent (1, 7, 1), 9), false, 128, 7 },
    };

    for (const auto& c : cases)
    {
        // Read through a copy, so that the resolution and the high half of a pair are shown to
        // survive copying.
        const auto copy = c.event;
        EXPECT_EQ (copy.isHiRes(), c.hiRes) << c.name;
        EXPECT_EQ (copy.getHiResValue(), c.value) << c.name;
        EXPECT_EQ (copy.getControllerNumber(), c.controller) << c.name;
    }

    // Sameness depends on kind, channel and note number, not on velocity or on press against
    // release. That lets a release find its press, including one sent as a note-on at velocity 0.
    const MidiEvent on (MidiMessage::noteOn (2, 60, (juce::uint8) 90));
    EXPECT_TRUE (on.isSameEvent (MidiEvent (MidiMessage::noteOff (2, 60))));
    EXPECT_TRUE (on.isSameEvent (MidiEvent (MidiMessage::noteOn (2, 60, (juce::uint8) 0))));
    EXPECT_FALSE (on.isSameEvent (MidiEvent (MidiMessage::noteOn (3, 60, (juce::uint8) 90))));
    EXPECT_FALSE (on.isSameEvent (MidiEvent (MidiMessage::noteOn (2, 61, (juce::uint8) 90))));
    // Same channel and same data bytes as the note, so the kind of message alone tells them apart.
    EXPECT_FALSE (on.isSameEvent (MidiEvent (MidiMessage::controllerEvent (2, 60, 90))));
    EXPECT_TRUE (MidiEvent (MidiMessage::pitchWheel (1, 0)).isSameEvent (MidiEvent (MidiMessage::pitchWheel (1, 9000))));

    midi::MidiEventPin pin (nullptr), other (nullptr);
    juce::String text;
    // An event has no text form: writing one out fails, and so does reading any text but the empty
    // one.
    EXPECT_FALSE (pin.toString (text));
    EXPECT_FALSE (pin.setFromString ("note 60", true));
    EXPECT_TRUE (pin.setFromString ({}, false));
    pin.set (on);
    EXPECT_TRUE (other.copyFrom (pin));
    EXPECT_TRUE (other.get().isSameEvent (on));
    mapping::LogicPin logic (nullptr);
    // A pin of another type is refused.
    EXPECT_FALSE (pin.connect (&logic));
}

} // namespace midi_event_queue_test
