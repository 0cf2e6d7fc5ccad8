/*
 * Drives the learning engines without a real window, timer or dialog. An engine gets a window
 * adapter, a mapping set, a target, an index, a question callback and, for single events, a clock
 * that the tests move by hand. An incoming event becomes a trial mapping in the set at once.
 * Confirm then settles conflicts through the question, and cancel restores what the set held
 * before. Key sets let an event drive one command only, while note sets share it, which changes
 * both the trial and the question.
 */
#include "mapping/control/EventSequenceLiveMappingEngine.h"
#include "mapping/control/KeyboardEventMappingSet.h"
#include "mapping/control/SingleEventLiveMappingEngine.h"
#include "tests/mapping/KeyboardDeck.h"
#include "tests/mapping/NoteMappingSet.h"

#include <gtest/gtest.h>

namespace live_mapping_engine_test
{

using control::KeyboardEvent;
using juce::KeyPress;
using mapping_test::NoteEvent;

/** A learn window's side: the preset it has selected (none: nothing is committed), what it was shown. */
struct Window : control::SingleEventLiveMappingEngineAdapter
{
    void* getPresetList() override { return nullptr; }
    // Records only the events the engine lets through, so a test can tell a dropped event from a
    // processed one.
    void eventCaptured (const control::Event& event) override { captured.push_back (event.getKey()); }
    void showMapping (const control::EventMapping&, const mapping::PresetSettings& options) override { shown.push_back (options.getPresetName()); }

    // Returning false tells the engine that no preset is selected. The event is then still shown,
    // but no trial mapping is written.
    bool readOptions (mapping::PresetSettings& options) override
    {
        if (preset == nullptr)
            return false;

        preset->fillSettings (options);
        return true;
    }

    mapping::MappingPreset* preset = nullptr;
    std::vector<std::uint32_t> captured;
    std::vector<juce::String> shown;
};

/** Answers the conflict question with a chosen button and keeps the question. */
struct Answer
{
    // The callback captures this, so the Answer must outlive the engine that holds it. The button
    // is read when the question is asked, which lets a test choose it after the engine has been
    // made.
    control::LiveMappingQuestion ask()
    {
        return [this] (const juce::String& title, const juce::String& text, const juce::StringArray& buttons)
        {
            questions.add (title + "|" + text + "|" + buttons.joinIntoString (","));
            return button;
        };
    }

    // An index into the offered buttons: with "Assign,Cancel", 0 assigns and 1 cancels.
    int button = 0;
    juce::StringArray questions;
};

class LiveMappingEngineTest : public ::testing::Test
{
protected:
    LiveMappingEngineTest() { window.preset = world.preset ("Holder Button"); }

    // Builds a mapping of the address with this one key as its event. Nothing is added to the set
    // here.
    control::EventMapping keyEntry (const control::ControlAddress& address, const KeyPress& key) const
    {
        auto entry = keys->makeMapping (address);
        entry.addEvent (new KeyboardEvent (key));
        return entry;
    }

    // Puts a finished mapping in place before learning starts. A failed ASSERT_TRUE leaves only
    // this helper, so the calling test carries on after the failure is recorded.
    void mapKey (const control::ControlAddress& address, const KeyPress& key, const char* presetName, const juce::String& name = {})
    {
        mapping::PresetSettings settings;
        settings.setPreset (world.preset (presetName));
        ASSERT_TRUE (keys->addMapping (keyEntry (address, key), settings, -1));
        keys->setMappingName (keyEntry (address, key), -1, name);
    }

    // An index of -1 learns a new mapping, and 0 or more edits the one at that place. The engine
    // refers to the fixture's window, answer and clock, so it has to be destroyed before the
    // fixture.
    std::unique_ptr<control::SingleEventLiveMappingEngine> learn (control::EventMappingSet& set, const control::ControlAddress& address, int index = -1)
    {
        return std::make_unique<control::SingleEventLiveMappingEngine> (window, set, set.makeMapping (address), index, answer.ask(),
                                                                        [this] { return now; });
    }

    int countOn (control::EventMappingSet& set, const control::ControlAddress& address) const { return set.countMappings (set.makeMapping (address)); }

    // Declared first because both sets are built from world.centre. Members are destroyed in
    // reverse order, so the world also goes last.
    mapping_test::KeyboardWorld world;
    core::Ref<control::KeyboardEventMappingSet> keys { new control::KeyboardEventMappingSet (world.centre) };
    core::Ref<mapping_test::NoteMappingSet> notes { new mapping_test::NoteMappingSet (world.centre) };
    Window window;
    Answer answer;
    // The engine's time. It stands still unless a test adds to it, so bursts do not depend on how
    // fast the machine is.
    juce::uint32 now = 100000;
};

TEST_F (LiveMappingEngineTest, ABurstOfEventsIsReducedToItsFirstAndItsLast)
{
    auto engine = learn (*keys, world.deck.play);
    const KeyboardEvent a (KeyPress ('A')), b (KeyPress ('B')), c (KeyPress ('C'));
    // Counts callbacks, not messages: a ChangeBroadcaster folds the messages sent before a
    // dispatch into one callback.
    struct Changes : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } changes;
    engine->addChangeListener (&changes);

    engine->onEvent (a);
    EXPECT_FALSE (engine->isTimerRunning()) << "the first after a quiet time goes through at once";
    // Only 200 after A, so B is held back and the timer is started. C, another 200 later, takes
    // B's place as the pending event.
    now += 200;
    engine->onEvent (b);
    EXPECT_TRUE (engine->isTimerRunning());
    now += 200;
    engine->onEvent (c);
    EXPECT_EQ (window.captured, (std::vector<std::uint32_t> { a.getKey() }));

    // The clock is now 300 past C. The tick is called by hand, since no message loop runs here to
    // fire the timer.
    now += 300;
    engine->timerCallback();
    EXPECT_FALSE (engine->isTimerRunning());
    EXPECT_EQ (window.captured, (std::vector<std::uint32_t> { a.getKey(), c.getKey() })) << "B is never processed";
    EXPECT_EQ (countOn (*keys, world.deck.play), 1) << "C replaced A as the trial mapping";

    // Change messages are asynchronous, so without this call the count would still be 0.
    engine->dispatchPendingMessages();
    EXPECT_EQ (changes.count, 1) << "the trial mapping changed";

    // Long enough after the burst for C to be handled at once. It is dropped because it equals the
    // trial mapping, not because of its timing.
    now += 1000;
    engine->onEvent (c);
    engine->dispatchPendingMessages();
    EXPECT_EQ (window.captured.size(), 2u) << "the same key again changes nothing";
    EXPECT_EQ (changes.count, 1) << "and tells nothing";
    // The listener is declared after the engine and so destroyed before it. Left registered, it
    // would leave the engine with a dangling pointer.
    engine->removeChangeListener (&changes);
    engine->timerCallback();   // a tick with nothing pending does nothing
    EXPECT_EQ (window.captured.size(), 2u);
}

TEST_F (LiveMappingEngineTest, WithoutASelectedPresetTheCandidateIsShownButNotMapped)
{
    window.preset = nullptr;
    auto engine = learn (*keys, world.deck.play);
    engine->onEvent (KeyboardEvent (KeyPress ('A')));
    EXPECT_EQ (window.captured.size(), 1u);
    EXPECT_EQ (countOn (*keys, world.deck.play), 0);
    // With nothing mapped there is nothing to settle, so the window may close.
    EXPECT_TRUE (engine->confirm());
}

TEST_F (LiveMappingEngineTest, AKeyTakenFromAnotherCommandIsGivenBackOnCancel)
{
    // The name is there to show that cancelling gives back the whole mapping and not just its key.
    mapKey (world.deck.fire, KeyPress ('F'), "Trigger Button", "Shoot");

    // The order matters. The first two passes end with F back on Fire, which is the state the next
    // one starts from. "assign" takes F away for good and has to come last.
    for (const auto how : { "cancel", "question cancelled, then window cancelled", "assign" })
    {
        auto engine = learn (*keys, world.deck.play);
        engine->onEvent (KeyboardEvent (KeyPress ('F')));
        EXPECT_EQ (countOn (*keys, world.deck.fire), 0) << how << ": the key drives only the target while learning";
        EXPECT_EQ (countOn (*keys, world.deck.play), 1) << how;

        // The loop variable is a const char*, so it is wrapped in a String to compare the text and
        // not the pointers.
        if (juce::String (how) == "assign")
        {
            answer.button = 0;
            ASSERT_TRUE (engine->confirm()) << how;
            // Only the last question is looked at, because the pass before has already left one in
            // the list.
            EXPECT_TRUE (answer.questions[answer.questions.size() - 1].startsWith (
                "Change event mapping|This event is already assigned to \"Fire\"\n\nDo you still want to re-assign it to this command?|Assign,Cancel"))
                << answer.questions.joinIntoString ("\n");
            EXPECT_EQ (countOn (*keys, world.deck.fire), 0) << how;
            EXPECT_EQ (countOn (*keys, world.deck.play), 1) << how;
            continue;
        }

        if (juce::String (how).startsWith ("question"))
        {
            // Button 1 is Cancel: confirm fails and changes nothing, so the engine can still be
            // cancelled below and give F back.
            answer.button = 1;
            EXPECT_FALSE (engine->confirm()) << "the window stays open";
            EXPECT_EQ (countOn (*keys, world.deck.play), 1) << "the trial stays";
        }

        ASSERT_TRUE (engine->cancel());
        EXPECT_EQ (countOn (*keys, world.deck.play), 0) << how;
        ASSERT_EQ (countOn (*keys, world.deck.fire), 1) << how;
        EXPECT_EQ (keys->getMappingName (keys->makeMapping (world.deck.fire), 0), "Shoot") << how;
    }
}

TEST_F (LiveMappingEngineTest, EditingAnExistingMappingPutsItBackOnCancel)
{
    mapKey (world.deck.play, KeyPress ('P'), "Toggler Button", "Play it");
    // Index 0 edits the mapping just made, and its name is available even before start. The
    // window's own preset is still Holder Button, so Toggler Button can only come from the stored
    // mapping.
    auto engine = learn (*keys, world.deck.play, 0);
    EXPECT_EQ (engine->getName(), "Play it");
    engine->start();
    EXPECT_EQ (window.shown, (std::vector<juce::String> { "Toggler Button" }));

    engine->onEvent (KeyboardEvent (KeyPress ('P')));
    EXPECT_TRUE (window.captured.empty()) << "the mapped key again changes nothing";

    engine->onEvent (KeyboardEvent (KeyPress ('Q')));   // more than the burst time after start: a fresh clock
    // The gap lets R through directly. Without it R would wait as the pending event of a burst,
    // and the checks below would still find Q.
    now += 1000;
    engine->onEvent (KeyboardEvent (KeyPress ('R')));
    engine->setName ("renamed");
    control::EventMapping mapped = keys->makeMapping (world.deck.play);
    // getMapping fills the object passed in, so mapped is a snapshot and has to be read again
    // after the cancel below.
    ASSERT_TRUE (keys->getMapping (mapped, 0));
    EXPECT_TRUE (mapped.getFirstEvent()->isSameEvent (KeyboardEvent (KeyPress ('R'))));
    EXPECT_EQ (keys->getMappingName (mapped, 0), "renamed");
    // Q and R each replaced the trial in its place. Adding instead would leave more than one
    // mapping on Play.
    EXPECT_EQ (countOn (*keys, world.deck.play), 1);

    // Everything has to come back together: the key P, the name and the options, although the
    // trial was made with another preset.
    engine->cancel();
    ASSERT_TRUE (keys->getMapping (mapped, 0));
    EXPECT_TRUE (mapped.getFirstEvent()->isSameEvent (KeyboardEvent (KeyPress ('P'))));
    EXPECT_EQ (keys->getMappingName (mapped, 0), "Play it");
    mapping::PresetSettings options;
    ASSERT_TRUE (keys->getMappingOptions (mapped, 0, options));
    EXPECT_EQ (options.getPresetName(), "Toggler Button");
}

TEST_F (LiveMappingEngineTest, OnASharedSetTheOtherMappingsStayUntilReassigned)
{
    mapping::PresetSettings none;
    const NoteEvent note (60, 100);

    // 0 is Add and 1 is Re-assign. The two passes leave different mappings behind, so the set is
    // cleared at the top of each.
    for (const int button : { 0, 1 })
    {
        notes->clear();
        ASSERT_TRUE (notes->addMappingForAddress (world.deck.fire, note, none, -1));
        ASSERT_TRUE (notes->addMappingForAddress (world.deck.count, note, none, -1));
        auto engine = learn (*notes, world.deck.play);
        engine->onEvent (note);
        EXPECT_EQ (countOn (*notes, world.deck.fire), 1) << "shared: kept while learning";
        EXPECT_EQ (countOn (*notes, world.deck.play), 1);

        answer.button = button;
        ASSERT_TRUE (engine->confirm());
        // A note may already sit on several commands, so the question lists them all, joined with
        // "&".
        EXPECT_TRUE (answer.questions[answer.questions.size() - 1].contains ("assigned to \"Fire\" & \"Count\".\n\nDo you want to add or re-assign"))
            << answer.questions.joinIntoString ("\n");
        // Add leaves the note on Fire, Count and Play. Re-assign leaves it on Play alone.
        EXPECT_EQ (countOn (*notes, world.deck.fire), button == 0 ? 1 : 0) << "Add keeps, Re-assign removes";
        EXPECT_EQ (countOn (*notes, world.deck.count), button == 0 ? 1 : 0);
        EXPECT_EQ (countOn (*notes, world.deck.play), 1);
    }
}

TEST_F (LiveMappingEngineTest, MovingToAnotherDeviceTakesTheTrialOffTheOldAddress)
{
    auto engine = learn (*keys, world.deck.play);
    engine->onEvent (KeyboardEvent (KeyPress ('A')));
    ASSERT_EQ (countOn (*keys, world.deck.play), 1);

    // The device is part of the address, so the engine has to remove the trial from the old
    // address and write it under the new one. Otherwise a mapping would stay behind on a device
    // the user has left.
    engine->setChannel (2);
    EXPECT_EQ (countOn (*keys, world.deck.play), 0) << "nothing left under device 1";
    auto moved = world.deck.play;
    moved.setDevice (control::DeviceIndex ((std::uint8_t) 2));
    EXPECT_EQ (keys->countMappings (keys->makeMapping (moved)), 1) << "the trial follows the target";
    EXPECT_EQ (engine->getTarget().getFirstCommand()->getAddress(), moved);
}

/** A sequence window: the events captured so far. */
struct SequenceWindow : control::EventSequenceLiveMappingEngineAdapter
{
    // Keeps the whole history of switches, so a test can check their order and not only the last
    // state.
    void setListening (bool on) override { listening.push_back (on); }
    void showEvents (const Events& events) override { shownEvents = (int) events.size(); }
    bool getCapturedSequence (Events& events) override
    {
        // Clones are handed over so that captured keeps its events, and the next poll sees the
        // same sequence again.
        for (const auto& event : captured)
            events.emplace_back (event->clone());

        return true;
    }
    void showOptions (const mapping::PresetSettings&) override {}
    // Empty options still count as an answer, so here a sequence is mapped without any preset,
    // unlike with the single event window above.
    bool readOptions (mapping::PresetSettings& options) override
    {
        options = {};
        return true;
    }
    void* getPresetList() override { return nullptr; }

    Events captured;
    std::vector<bool> listening;
    int shownEvents = -1;
};

TEST_F (LiveMappingEngineTest, ASequenceFoundTwiceInOneMappingListsAndRemovesItOnce)
{
    mapping::PresetSettings none;
    const NoteEvent note (61, 100);
    ASSERT_TRUE (notes->addMappingForAddress (world.deck.fire, note, none, -1));
    SequenceWindow sequenceWindow;
    control::EventSequenceLiveMappingEngine engine (sequenceWindow, *notes, notes->makeMapping (world.deck.level), -1, answer.ask());

    EXPECT_FALSE (engine.poll()) << "nothing captured yet";
    // The same note twice makes a sequence of two events that both lead to the one mapping on
    // Fire. The conflict search therefore meets that mapping twice and must count it once.
    sequenceWindow.captured.emplace_back (note.clone());
    sequenceWindow.captured.emplace_back (note.clone());
    // poll reports a change, not a state: true when the captured sequence differs from the last
    // one seen, false when it is asked again with nothing new.
    EXPECT_TRUE (engine.poll());
    EXPECT_FALSE (engine.poll());
    EXPECT_EQ (countOn (*notes, world.deck.level), 1);

    // Button 1 re-assigns. The question must say "One event" and name Fire once, although two
    // captured events matched.
    answer.button = 1;
    ASSERT_TRUE (engine.confirm());
    EXPECT_TRUE (answer.questions[0].contains ("One event is already assigned to \"Fire\".\n\nDo you still want to add or re-assign it to this group?"))
        << answer.questions[0];
    // Listening is off while the question is open and on again afterwards.
    EXPECT_EQ (sequenceWindow.listening, (std::vector<bool> { false, true }));
    EXPECT_EQ (countOn (*notes, world.deck.fire), 0);
    EXPECT_EQ (countOn (*notes, world.deck.level), 1);

    // Cancel still works after a successful confirm, and takes away the mapping that was
    // confirmed.
    ASSERT_TRUE (engine.cancel());
    EXPECT_EQ (countOn (*notes, world.deck.level), 0) << "a new mapping cancelled leaves nothing";
}

} // namespace live_mapping_engine_test
