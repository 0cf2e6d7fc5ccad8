/*
 * Checks event-to-command mappings against a control centre that holds the small Deck device. The
 * fixture registers Deck and defines one logic modifier; the tests then cover entry ordering and
 * copying, expansion of an address by preset text, and table edits by address. The long test
 * follows a note all the way round: LiveModifiers passes the centre's modifier changes to a
 * NoteDecorator, which stamps the note before the set turns it into a command. Deck stores the
 * value and publishes its state, which States collects while the message loop runs. The last test
 * needs no centre and checks how preset parameters survive XML.
 */
#include "control/ControlCenter.h"
#include "control/ControlDescription.h"
#include "control/Controlled.h"
#include "control/MethodControls.h"
#include "control/MappingPreset.h"
#include "mapping/ChipPinListener.h"
#include "tests/mapping/NoteMappingSet.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <mutex>

namespace event_mapping_set_test
{

using namespace control;
using mapping_test::NoteDecorator;
using mapping_test::NoteEvent;
using mapping_test::NoteMappingSet;

/** A device's controls: a counter (Integer, published), a fader level, and two pads whose controls
    share the preset text "grid". Plain fields: ThreadSanitizer sees a setter called off its thread. */
class Deck : public Controlled
{
public:
    Deck()
    {
        setFamily (FamilyIndex (7), DeviceIndex (1), "Deck");
        // The returned address is kept because the tests build their commands from it and
        // getControlDescription compares against it.
        count = addControl (core::Owned<Control> (new IntegerMethodValueControl<Deck> (this, &Deck::setCount, &Deck::getCount)),
                            ControlIndex (1), "Count", "Count", ioInOut);
        padA = addOutputTrigger (ControlIndex (3), "PadA", "Pad A");
        padB = addOutputTrigger (ControlIndex (4), "PadB", "Pad B");
    }

    // The base class fills the description first, since the address it writes decides whether the
    // text is added. The pads get "grid" and the counter does not, so a mapping made for padA has
    // two commands and one made for count has one.
    bool getControlDescription (int index, ControlDescription& description) override
    {
        if (! Controlled::getControlDescription (index, description))
            return false;

        // This works by exclusion: a further control added to Deck would join "grid" too and
        // change the command count the preset text test expects.
        if (description.address != count)
            description.presetText = "grid";

        return true;
    }

    /** Publishes its new state, as engine objects do. */
    void setCount (int v)
    {
        // Stored before the broadcast so the published state carries the new value. An unchanged
        // value is published as well, and the modifier test relies on that: it expects the state 2
        // twice in a row.
        countValue = v;
        broadcastOutputStates();
    }

    int getCount() { return countValue; }

    ControlAddress count, padA, padB;
    int countValue = 0;
};

/** Collects delivered states of one address. */
class States : public StateChangeListener
{
public:
    explicit States (ControlAddress watched) : address (watched) {}

    void stateChanged (const ControlState& state) override
    {
        // The same mutex guards get(), so a state delivered on another thread cannot change the
        // vector while it is being copied.
        const std::scoped_lock lock (mutex);

        // The listener is added to the centre, not to one control, so states of other addresses
        // are dropped here.
        if (state.address == address)
            values.push_back (state.value);
    }

    // Returns a copy made under the lock, so a test can poll the size and compare the contents
    // without holding the mutex.
    std::vector<ControlValue> get()
    {
        const std::scoped_lock lock (mutex);
        return values;
    }

private:
    const ControlAddress address;
    std::mutex mutex;
    std::vector<ControlValue> values;
};

/** Keeps a note decorator's live condition in step with the centre's logic modifiers, as a device's
    event queue does. */
struct LiveModifiers : Modifiable
{
    // Only logic values are passed on; a change of another kind leaves the decorator's live
    // condition as it was.
    void modifierChanged (std::uint8_t channel, const ControlValue& value) override
    {
        if (value.getKind() == ControlValue::Logic)
            decorator.setLogicModifier (channel, value.getLogic());
    }

    NoteDecorator decorator;
};

// Builds a command with an explicit integer action. Two commands on the same address still differ
// when their actions differ, which the removeCommand checks depend on.
ControlCommand setCount (const ControlAddress& count, int n)
{
    return ControlCommand (count, ControlAction (ControlAction::setIntegerType, ControlValue::integer (n)));
}

// Builds an entry with one command and one event. The event is copied to the heap and handed over
// through addEvent; nothing here deletes it.
EventMapping entryOf (const ControlCommand& command, NoteEvent event)
{
    EventMapping entry;
    entry.addCommand (command);
    entry.addEvent (new NoteEvent (event));
    return entry;
}

class EventMappingSetTest : public ::testing::Test
{
protected:
    EventMappingSetTest()
    {
        centre.addControllable (deck);
        centre.setFirstCommandTarget (&deck);
        // The channel kind is set on the class and not on an object, so it outlives the fixture.
        // The former kind is saved here and put back by the destructor, which keeps tests that run
        // later unaffected.
        savedKind = ModifierCondition::getChannelKind (1);
        ModifierCondition::setChannelKind (1, ModifierCondition::logicChannel);
        centre.defineModifier (1, "ShiftLogic", "Shift Logic ", ControlValue::Logic);
    }

    ~EventMappingSetTest() override { ModifierCondition::setChannelKind (1, savedKind); }

    // Declared before deck, so it is constructed first and destroyed after the device registered
    // with it.
    ControlCenter centre;
    Deck deck;
    int savedKind = 0;
};

// The number of commands decides first, and the first command only breaks a tie. Thus b (one
// command, on padA) sorts before two (two commands, starting with count), although count alone
// sorts before padA.
TEST_F (EventMappingSetTest, EntriesOrderByCommandCountThenFirstCommand)
{
    const EventMapping none;
    const auto a = entryOf (setCount (deck.count, 1), NoteEvent (60, 100));
    const auto b = entryOf (ControlCommand (deck.padA), NoteEvent (61, 100));
    auto two = entryOf (ControlCommand (deck.count), NoteEvent (62, 100));
    two.addCommand (ControlCommand (deck.padA));

    struct Case { const EventMapping& left; const EventMapping& right; bool less; };
    // The temporary EventMapping() in the third case lives as long as the array, because brace
    // initialization of a reference member extends its lifetime. Two entries without commands are
    // equal, so neither is less.
    const Case cases[] = {
        { none, a, true }, { a, none, false }, { none, EventMapping(), false },
        { a, b, true }, { b, a, false }, { a, a, false },
        { b, two, true }, { two, a, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (EventMapping::lessByCommands (c.left, c.right), c.less);
}

TEST_F (EventMappingSetTest, EntriesCloneTheirEventsAndAskTheCentreAboutTheirTarget)
{
    auto entry = entryOf (setCount (deck.count, 3), NoteEvent (60, 100));
    entry.setUserField (5);
    const auto copy = entry;
    // A copy must own a separate event that compares equal. With a shared pointer, clearing one
    // entry would affect the other.
    ASSERT_NE (copy.getFirstEvent(), entry.getFirstEvent());
    EXPECT_TRUE (copy.getFirstEvent()->isSameEvent (*entry.getFirstEvent()));
    EXPECT_EQ (copy.getUserField(), 5);

    EXPECT_EQ (entry.getName (centre), "Count");
    EXPECT_TRUE (entry.getTargetFlag (centre));
    EXPECT_FALSE (entry.hasPresetText (centre));
    EXPECT_FALSE (entry.isModifierMapping());
    EXPECT_FALSE (entry.removeCommand (ControlCommand (deck.count)));   // the action differs
    EXPECT_TRUE (entry.removeCommand (setCount (deck.count, 3)));
    // The entry still has its event but no command left, so there is no target to ask the centre
    // about: the name is empty and the flag false.
    EXPECT_EQ (entry.getName (centre), "");
    EXPECT_FALSE (entry.getTargetFlag (centre));

    // clear() resets the events and the user field of this entry only; the copy made earlier keeps
    // its command.
    entry.clear();
    EXPECT_EQ (entry.getEventCount(), 0);
    EXPECT_EQ (entry.getUserField(), 0);
    EXPECT_EQ (copy.getCommandCount(), 1);

    // What makes this a modifier mapping is the command's address, built from a ModifierIndex; the
    // note itself is an ordinary one.
    EXPECT_TRUE (entryOf (ControlCommand (ControlAddress (ModifierIndex (1))), NoteEvent (36, 100)).isModifierMapping());
}

TEST_F (EventMappingSetTest, AnAddressWithAPresetTextMapsEveryControlOfThatText)
{
    NoteMappingSet set (centre);
    // Asking for one pad yields commands for both, in control order 3 then 4, each with a default
    // action.
    const auto grid = set.makeMapping (deck.padA);
    ASSERT_EQ (grid.getCommandCount(), 2);
    EXPECT_EQ (grid.commandsBegin()->getAddress(), deck.padA);
    EXPECT_EQ ((grid.commandsBegin() + 1)->getAddress(), deck.padB);
    EXPECT_EQ (grid.commandsBegin()->getAction(), ControlAction());

    const auto plain = set.makeMapping (deck.count);
    ASSERT_EQ (plain.getCommandCount(), 1);
    EXPECT_EQ (plain.getFirstCommand()->getEcho(), 1);

    // An address no control answers keeps its one command.
    const ControlAddress unknown (FamilyIndex (9), DeviceIndex (1), ControlIndex (1));
    EXPECT_EQ (set.makeMapping (unknown).getCommandCount(), 1);
}

TEST_F (EventMappingSetTest, OperationsByAddressReachTheTableAndTellTheListeners)
{
    struct Counter : EventMappingSetListener
    {
        void mappingsChanged (EventMappingSet*) override { ++changes; }
        int changes = 0;
    } counter;

    NoteMappingSet set (centre);
    set.addListener (&counter);
    const mapping::PresetSettings none;
    EXPECT_TRUE (set.addMappingForAddress (deck.count, NoteEvent (60, 100), none, -1));
    // Position 0 puts note 61 in front of note 60, which is why index 0 returns key 61 below.
    EXPECT_TRUE (set.addMappingForAddress (deck.count, NoteEvent (61, 100), none, 0));
    EXPECT_EQ (set.getEventCountForAddress (deck.count), 2);

    EventMapping found;
    ASSERT_TRUE (set.getMappingForAddress (deck.count, 0, found));
    EXPECT_EQ (found.getFirstEvent()->getKey(), 61u);
    // With two events the valid indices are 0 and 1, so 2 is refused.
    EXPECT_FALSE (set.getMappingForAddress (deck.count, 2, found));

    EXPECT_TRUE (set.removeMappingForAddress (deck.count, 0));
    // One event is left after the first removal, so index 1 no longer exists.
    EXPECT_FALSE (set.removeMappingForAddress (deck.count, 1));
    EXPECT_EQ (set.getEventCountForAddress (deck.count), 1);
    // Two additions and one removal make three changes; the refused removal does not notify.
    EXPECT_EQ (counter.changes, 3);
    set.removeListener (&counter);
}

TEST_F (EventMappingSetTest, CommandsGoOutWithLiveModifiersAndTheirStatesComeBack)
{
    States states (deck.count);
    centre.addListener (&states);
    LiveModifiers live;
    centre.addModifiersListener (&live);

    NoteMappingSet set (centre);
    const ControlCommand shift (ControlAddress (ModifierIndex (1)), ControlAction::toggleAction());
    ModifierCondition ml1;
    ml1.setLogic (1, true);
    NoteEvent shifted60 (60, 100);
    // This entry answers note 60 only while logic modifier 1 is on. The entry without a condition
    // does not answer then, so one press yields one command.
    shifted60.condition = ml1;

    const mapping::PresetSettings none;
    ASSERT_TRUE (set.addMapping (entryOf (shift, NoteEvent (36, 100)), none, -1));
    ASSERT_TRUE (set.addMapping (entryOf (setCount (deck.count, 1), NoteEvent (60, 100)), none, -1));
    ASSERT_TRUE (set.addMapping (entryOf (setCount (deck.count, 2), shifted60), none, -1));
    // Recognised by note: velocity 0 still matches the entry mapped with velocity 100.
    ASSERT_TRUE (set.isModifierEvent (NoteEvent (36, 0)));
    std::vector<std::unique_ptr<Event>> switches;
    switches.emplace_back (new NoteEvent (36, 100));
    // Note 36 must stay unstamped. Otherwise the press that switches shift off would carry the
    // shift condition and miss its own entry, which has none.
    live.decorator.setModifierEvents (switches);

    // The output pin hears each command before the centre performs it.
    struct Published : mapping::ChipPinListener
    {
        void pinChanged (mapping::ChipPin* pin) override
        {
            // The cast relies on this listener being added to the set's "output" pin alone.
            commands.push_back (static_cast<ControlCommandPin*> (pin)->getCommand());
            countWhenPublished.push_back (deck->countValue);
        }

        Deck* deck = nullptr;
        std::vector<ControlCommand> commands;
        std::vector<int> countWhenPublished;
    } published;
    published.deck = &deck;
    set.getOutput ("output")->addListener (&published);

    // Decorating comes first because the set chooses the entry by the condition stamped on the
    // event. The modifier change caused by one note has therefore to reach the decorator before
    // the next call.
    const auto play = [&] (int note, int velocity) {
        NoteEvent event (note, velocity);
        live.decorator.decorate (event);
        set.processEvent (event);
    };

    play (60, 100);
    EXPECT_EQ (deck.countValue, 1);
    play (36, 100);                                                   // shift on
    EXPECT_EQ (centre.getModifiers().getValue (1), ControlValue::logic (true));
    play (60, 100);
    EXPECT_EQ (deck.countValue, 2);
    play (36, 100);                                                   // shift off
    // Shift is off by now, but the press was made with it on. The release is stamped with that
    // condition, matches the shifted entry and sets 2 again; only the next press sets 1.
    play (60, 0);                                                     // the release keeps its press's condition
    EXPECT_EQ (deck.countValue, 2);
    play (60, 100);
    EXPECT_EQ (deck.countValue, 1);

    // The fifth command comes from the release of note 60, and each of the two shift entries from
    // one press of note 36.
    EXPECT_EQ (published.commands, (std::vector<ControlCommand> { setCount (deck.count, 1), shift, setCount (deck.count, 2), shift,
                                                                 setCount (deck.count, 2), setCount (deck.count, 1) }));
    // Each number is the value just before its command takes effect: 0 before the first set, 1 at
    // shift on and at the set to 2, then 2 up to the last command, which has not yet stored its 1.
    EXPECT_EQ (published.countWhenPublished, (std::vector<int> { 0, 1, 1, 2, 2, 2 }));

    // States arrive through the message loop, so it must run before they can be compared. Four
    // calls of setCount ran, hence four states; the two toggles add none for this address.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return states.get().size() >= 4; }, 60000));
    EXPECT_EQ (states.get(), (std::vector<ControlValue> { ControlValue::integer (1), ControlValue::integer (2),
                                                          ControlValue::integer (2), ControlValue::integer (1) }));

    // The listeners are locals of this test: published is destroyed before set, and live and
    // states before the fixture's centre, so they are taken off while both sides exist.
    set.getOutput ("output")->removeListener (&published);
    centre.removeModifiersListener (&live);
    centre.removeListener (&states);
}

TEST (PresetSettingsTest, ParametersRoundTripThroughXmlAndTheLaterValueWins)
{
    const MappingPreset preset (lube::Id (7), "Trigger");
    mapping::PresetSettings settings;
    settings.setPreset (&preset);
    EXPECT_EQ (settings.createParametersXml()->getNumChildElements(), 0);

    settings.setObjectParameters ("metronom", { { "Repeat Time", "80" }, { "Start Time", "400" } });
    settings.setObjectParameters ("metronom", { { "Repeat Time", "1" } });   // kept: the object has values
    settings.setObjectParameters ("gate", {});
    EXPECT_EQ (settings.getObjectParameters ("metronom").at ("Repeat Time"), "80");
    EXPECT_TRUE (settings.getObjectParameters ("none").empty());
    settings.setAutoMirrorMidiOut (true);

    juce::XmlElement mapping ("mapping");
    // addChildElement takes ownership, so the unique_ptr has to release the element.
    mapping.addChildElement (settings.createParametersXml().release());
    EXPECT_EQ (mapping.getChildByName ("parameters")->getNumChildElements(), 2);   // the empty object writes nothing

    mapping::PresetSettings read;
    read.setPreset (&preset);
    ASSERT_TRUE (read.readParametersXml (mapping));
    EXPECT_FALSE (read.hasAutoMirrorMidiOut());
    EXPECT_NE (read, settings);   // "gate" was not written
    // With the "gate" object gone the two compare equal, although the auto mirror flag was
    // switched on in settings only.
    settings.setParameters (read.getParameters());
    EXPECT_EQ (read, settings);

    // A second entry for a key already present. Reading lets the later one win, so 80 becomes 120,
    // whereas setObjectParameters above kept the first values.
    auto* later = mapping.getChildByName ("parameters")->createNewChildElement ("parameter");
    later->setAttribute ("object", "metronom");
    later->setAttribute ("key", "Repeat Time");
    later->setAttribute ("value", "120");
    mapping.getChildByName ("parameters")->createNewChildElement ("parameter");   // no attributes: empty texts
    mapping::PresetSettings again;
    ASSERT_TRUE (again.readParametersXml (mapping));
    EXPECT_EQ (again.getObjectParameters ("metronom").at ("Repeat Time"), "120");
    EXPECT_EQ (again.getObjectParameters ("").at (""), "");

    const MappingPreset other (lube::Id (8), "Trigger");
    again.setPreset (&other);
    // Equal parameters leave only the presets to differ. They share the text "Trigger" but have
    // the ids 7 and 8, which is enough to make the settings unequal.
    settings.setParameters (again.getParameters());
    EXPECT_NE (again, settings);

    // Without a "parameters" child the read fails and leaves the earlier contents alone:
    // "metronom" and the object with the empty name are still there.
    EXPECT_FALSE (again.readParametersXml (juce::XmlElement ("mapping")));
    EXPECT_EQ (again.getObjectCount(), 2);
}

} // namespace event_mapping_set_test
