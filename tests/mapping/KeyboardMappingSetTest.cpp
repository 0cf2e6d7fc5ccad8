/*
 * Checks the path from a pressed key to a control, and the editing and storing of the mappings
 * that define it. KeyboardEventPool turns key callbacks into press and release events on its
 * output pin; KeyboardEventMappingSet, connected to that pin, passes them to the preset graphs,
 * which set the controls of the deck in KeyboardWorld. The pool and the graphs read the held keys
 * from the same HeldKeys object, so a test must update it before it calls the pool. The fixture's
 * press() and release() keep that order.
 */
#include "mapping/ChipPinListener.h"
#include "mapping/control/KeyboardEventMappingSet.h"
#include "mapping/control/KeyboardEventPool.h"
#include "tests/mapping/KeyboardDeck.h"

#include <gtest/gtest.h>

namespace keyboard_mapping_set_test
{

using control::KeyboardEvent;
using juce::KeyPress;
using juce::ModifierKeys;

/** Records the key presses a pin carries. */
struct SeenKeys : mapping::ChipPinListener
{
    // The cast is unchecked, so this may listen only to keyboard event pins. Descriptions are
    // kept, as they make the expected lists easy to read.
    void pinChanged (mapping::ChipPin* pin) override { seen.add (static_cast<control::KeyboardEventPin*> (pin)->get().getDescription()); }
    juce::StringArray seen;
};

TEST (KeyboardEventPoolTest, OneEventOnPressAndOneOnReleaseByKeyCode)
{
    mapping_test::HeldKeys keys;
    core::Ref<control::KeyboardEventPool> pool (new control::KeyboardEventPool (keys));
    SeenKeys seen;
    pool->getOutputPin()->addListener (&seen);

    // The pool compares its pressed keys with this set, so the set changes before each callback,
    // as a real keyboard's state would.
    keys.down = { '1' };
    EXPECT_TRUE (pool->keyPressed (KeyPress ('1'), nullptr));
    EXPECT_TRUE (pool->keyPressed (KeyPress ('1'), nullptr)) << "repeats are consumed";
    EXPECT_TRUE (pool->keyPressed (KeyPress ('1', ModifierKeys::shiftModifier, 0), nullptr));
    EXPECT_EQ (seen.seen, juce::StringArray ({ "1" })) << "shift + 1 shares the code of the held 1";

    keys.down = { '1', 'B', 'A' };
    // B goes down before A, so the releases below show an order by key code (49, 65, 66) and not
    // by time of pressing.
    pool->keyPressed (KeyPress ('B'), nullptr);
    pool->keyPressed (KeyPress ('A'), nullptr);
    EXPECT_FALSE (pool->keyStateChanged (false, nullptr)) << "every key still held";

    keys.down = {};
    // Three keys went up at once but each call reports one, so three calls return true and the
    // fourth finds nothing left.
    EXPECT_TRUE (pool->keyStateChanged (false, nullptr));
    EXPECT_TRUE (pool->keyStateChanged (false, nullptr));
    EXPECT_TRUE (pool->keyStateChanged (false, nullptr));
    EXPECT_FALSE (pool->keyStateChanged (false, nullptr));
    EXPECT_EQ (seen.seen, juce::StringArray ({ "1", "B", "A", "1", "A", "B" })) << "releases one a call, lowest code first";
    // The listener is destroyed before the pool, so it has to leave the pin first.
    pool->getOutputPin()->removeListener (&seen);
}

class KeyboardMappingSetTest : public ::testing::Test
{
protected:
    KeyboardMappingSetTest()
    {
        // From here on whatever the pool sends reaches the set's graphs without further calls.
        pool->getOutputPin()->connect (set->getInputPin());
        set->addListener (&changes);
    }

    // changes is declared after set and so is destroyed before it; without this the set would keep
    // a dangling listener.
    ~KeyboardMappingSetTest() override { set->removeListener (&changes); }

    struct Changes : control::EventMappingSetListener
    {
        void mappingsChanged (control::EventMappingSet*) override { ++count; }
        int count = 0;
    };

    // Builds an entry for one control and one key. It is not yet in the set and can also serve to
    // name the control in later queries.
    control::EventMapping entryFor (const control::ControlAddress& address, const KeyPress& keys) const
    {
        auto entry = set->makeMapping (address);
        entry.addEvent (new KeyboardEvent (keys));
        return entry;
    }

    // Parameters are grouped by the name of an object in the preset's graph, then by key, with
    // every value given as text.
    mapping::PresetSettings settingsOf (const char* presetName, mapping::PresetSettings::Parameters parameters = {}) const
    {
        mapping::PresetSettings settings;
        settings.setPreset (world.preset (presetName));
        settings.setParameters (parameters);
        return settings;
    }

    void press (const KeyPress& key)
    {
        // The held keys come first, because the graph asks them whether the whole combination is
        // down when the event arrives. The modifiers are replaced, not added to.
        world.keys.down.insert (key.getKeyCode());
        world.keys.modifiers = key.getModifiers();
        pool->keyPressed (key, nullptr);
    }

    void release (const KeyPress& key)
    {
        // The pool notices a release by a code that is no longer held, so the key is erased before
        // the call. One call reports one key, so release keys one at a time.
        world.keys.down.erase (key.getKeyCode());
        world.keys.modifiers = {};
        pool->keyStateChanged (false, nullptr);
    }

    // The pool and the set refer to the world, which therefore comes first and is destroyed last.
    mapping_test::KeyboardWorld world;
    core::Ref<control::KeyboardEventPool> pool { new control::KeyboardEventPool (world.keys) };
    core::Ref<control::KeyboardEventMappingSet> set { new control::KeyboardEventMappingSet (world.centre) };
    Changes changes;
};

TEST_F (KeyboardMappingSetTest, KeysDriveTheirTargetsThroughThePresetGraphs)
{
    // One key for each kind of control. F and ctrl + F share a key code and differ only in the
    // modifiers.
    const KeyPress space (KeyPress::spaceKey), f ('F'), ctrlF ('F', ModifierKeys::ctrlModifier, 0), d ('D'), c ('C');
    ASSERT_TRUE (set->addMapping (entryFor (world.deck.play, space), settingsOf ("Holder Button"), -1));
    ASSERT_TRUE (set->addMapping (entryFor (world.deck.fire, ctrlF), settingsOf ("Trigger Button", { { "metronom", { { "Repeat Time", "0" } } } }), -1));
    ASSERT_TRUE (set->addMapping (entryFor (world.deck.level, d), settingsOf ("Direct Button", { { "action", { { "normal", "0.25" } } } }), -1));
    ASSERT_TRUE (set->addMapping (entryFor (world.deck.count, c), settingsOf ("Inc.-Dec. Button", { { "action", { { "integer", "-3" } } } }), -1));
    // Each added mapping gives one notice.
    EXPECT_EQ (changes.count, 4);

    press (space);
    EXPECT_TRUE (world.deck.playing) << "held";
    release (space);
    EXPECT_FALSE (world.deck.playing) << "released";

    press (f);
    release (f);
    EXPECT_EQ (world.deck.fired, 0) << "F alone is another combination than ctrl + F";
    press (ctrlF);
    release (ctrlF);
    EXPECT_EQ (world.deck.fired, 1);

    press (d);
    EXPECT_DOUBLE_EQ (world.deck.levelValue, 0.25);
    // A value unlike the 0.25 the key sends, so a second send on release would show.
    world.deck.levelValue = 0.5;
    release (d);
    EXPECT_DOUBLE_EQ (world.deck.levelValue, 0.5) << "a Direct Button released sends nothing";

    press (c);
    release (c);
    press (c);
    release (c);
    // Two presses of -3 each, starting from 0.
    EXPECT_EQ (world.deck.countValue, -6);
}

TEST_F (KeyboardMappingSetTest, EntriesAreFoundByCommandsAndIndexAndUnmappedByKey)
{
    const KeyPress a ('A'), b ('B');
    // onA and onB name the same control, so they share one list, and their indices count within
    // it. fireOnA has the same key as onA but belongs to another list.
    const auto onA = entryFor (world.deck.play, a), onB = entryFor (world.deck.play, b), fireOnA = entryFor (world.deck.fire, a);
    ASSERT_TRUE (set->addMapping (onA, settingsOf ("Toggler Button"), -1));
    // Inserting at 0 moves the earlier entry up: Play now has B at 0 and A at 1.
    ASSERT_TRUE (set->addMapping (onB, settingsOf ("Holder Button"), 0));
    ASSERT_TRUE (set->addMapping (fireOnA, settingsOf ("Trigger Button"), -1));
    EXPECT_FALSE (set->addMapping (set->makeMapping (world.deck.play), settingsOf ("Holder Button"), -1)) << "no key";
    EXPECT_FALSE (set->addMapping (entryFor (world.deck.play, KeyPress ('Q')), mapping::PresetSettings(), -1)) << "no preset";

    // Entries are counted by control and not by key, so the one on B is included.
    EXPECT_EQ (set->countMappings (onA), 2);
    // Passed in to name the control and filled with the entry found.
    control::EventMapping got = set->makeMapping (world.deck.play);
    ASSERT_TRUE (set->getMapping (got, 0));
    EXPECT_TRUE (got.getFirstEvent()->isSameEvent (KeyboardEvent (b))) << "inserted at index 0";
    ASSERT_TRUE (set->getMapping (got, -1));
    EXPECT_TRUE (got.getFirstEvent()->isSameEvent (KeyboardEvent (a))) << "a negative index is the last";
    EXPECT_FALSE (set->getMapping (got, 2));

    EXPECT_TRUE (set->setMappingName (onA, 1, "toggle"));
    EXPECT_EQ (set->getMappingName (onA, 1), "toggle");

    std::vector<std::pair<control::EventMapping, int>> found;
    // The search goes across controls and pairs each entry with its index in that control's own
    // list, hence 1 for Play and 0 for Fire.
    ASSERT_TRUE (set->findMappingsOfEvent (KeyboardEvent (a), found));
    ASSERT_EQ (found.size(), 2u);
    EXPECT_EQ (found[0].second, 1) << "the second mapping of Play";
    EXPECT_EQ (found[1].second, 0);

    // Removes the key from both controls at once. Play keeps its entry on B, which moves down to
    // index 0 and is the one removed below.
    set->unmapEvent (KeyboardEvent (a));
    EXPECT_EQ (set->countMappings (onA), 1);
    EXPECT_EQ (set->countMappings (fireOnA), 0);
    EXPECT_TRUE (set->removeMapping (onB, 0));
    EXPECT_FALSE (set->removeMapping (onB, 0));
    EXPECT_FALSE (set->isModifierEvent (KeyboardEvent (a)));
    EXPECT_FALSE (set->allowsSharedEvents());
    EXPECT_EQ (set->getXmlTagName(), "KeyboardMappings");
}

TEST_F (KeyboardMappingSetTest, ChangedOptionsRebuildTheGraph)
{
    const KeyPress t ('T');
    const auto entry = entryFor (world.deck.play, t);
    ASSERT_TRUE (set->addMapping (entry, settingsOf ("Toggler Button"), -1));
    // Changing the options has to replace the running graph and not just the stored settings: the
    // same key now acts on release, where the plain toggler would act on the press.
    ASSERT_TRUE (set->setMappingOptions (entry, 0, settingsOf ("Toggler Button", { { "invert", { { "on", "on" } } } })));

    press (t);
    EXPECT_EQ (world.deck.playChanges, 0) << "inverted: toggles on release";
    release (t);
    EXPECT_EQ (world.deck.playChanges, 1);

    mapping::PresetSettings options;
    ASSERT_TRUE (set->getMappingOptions (entry, 0, options));
    EXPECT_EQ (options.getObjectParameters ("invert").at ("on"), "on");
    EXPECT_FALSE (set->setMappingOptions (entry, 0, mapping::PresetSettings())) << "no preset: the old graph stays";
    // Play has a single mapping here, so index 1 does not exist.
    EXPECT_FALSE (set->setMappingOptions (entry, 1, options));
}

TEST_F (KeyboardMappingSetTest, EntriesAreWrittenAndReadInTheMappingFileForm)
{
    ASSERT_TRUE (set->addMapping (entryFor (world.deck.play, KeyPress (KeyPress::spaceKey)), settingsOf ("Toggler Button", { { "invert", { { "on", "off" } } } }), -1));
    ASSERT_TRUE (set->addMapping (entryFor (world.deck.count, KeyPress (KeyPress::leftKey)), settingsOf ("Inc.-Dec. Button", { { "action", { { "integer", "-1" } } } }), -1));
    // The name has a letter outside ASCII, given as UTF-8 bytes, to show that it survives being
    // written and read.
    set->setMappingName (entryFor (world.deck.play, KeyPress (KeyPress::spaceKey)), 0, juce::String::fromUTF8 ("Lecture \xc3\xa9"));

    juce::XmlElement written ("input-mappings");
    set->writeXml (written);
    ASSERT_EQ (written.getNumChildElements(), 2);
    const auto* first = written.getChildElement (0);
    EXPECT_EQ (first->getStringAttribute ("control"), "fam(Deck)[0x1].Play");
    EXPECT_EQ (first->getChildByName ("keyboard")->getStringAttribute ("keys"), "spacebar");
    EXPECT_EQ (first->getChildByName ("preset")->getStringAttribute ("name"), "Toggler Button");
    EXPECT_EQ (written.getChildElement (1)->getChildByName ("keyboard")->getStringAttribute ("keys"), "cursor left");

    // The second set uses the same centre and so can resolve the same aliases, yet holds none of
    // the first one's entries.
    core::Ref<control::KeyboardEventMappingSet> other (new control::KeyboardEventMappingSet (world.centre));
    ASSERT_TRUE (other->readXml (written));
    juce::XmlElement again ("input-mappings");
    other->writeXml (again);
    // With false the order of the attributes counts as well, so the second output must match the
    // first in layout and not only in content.
    EXPECT_TRUE (again.isEquivalentTo (&written, false)) << again.toString();
}

TEST_F (KeyboardMappingSetTest, HandEditedEntriesAreDroppedOrKeptPendingUntilTheirControlIsKnown)
{
    // Only the first mapping is complete. The next five are dropped for an unreadable key, no key,
    // an unknown preset, an empty preset name and no preset. The entry named "later" is well
    // formed but its alias has no address yet, so it waits. The last element is no mapping and is
    // passed over.
    const auto xml = juce::parseXML (R"(<input-mappings>
        <mapping control="fam(Deck)[0x1].Fire"><keyboard keys="F"/><preset name="Trigger Button"/></mapping>
        <mapping control="fam(Deck)[0x1].Fire"><keyboard keys="no such key at all"/><preset name="Trigger Button"/></mapping>
        <mapping control="fam(Deck)[0x1].Fire"><preset name="Trigger Button"/></mapping>
        <mapping control="fam(Deck)[0x1].Fire"><keyboard keys="G"/><preset name="Unknown Button"/></mapping>
        <mapping control="fam(Deck)[0x1].Fire"><keyboard keys="H"/><preset name=""/></mapping>
        <mapping control="fam(Deck)[0x1].Fire"><keyboard keys="J"/></mapping>
        <mapping name="later" control="fam(Later)[0x1].Go"><keyboard keys="K"/><preset name="Trigger Button"/></mapping>
        <other/>
    </input-mappings>)");
    ASSERT_NE (xml, nullptr);
    // Reading succeeds although entries were dropped: one bad entry does not cost the user the
    // rest of the file.
    ASSERT_TRUE (set->readXml (*xml));
    EXPECT_EQ (set->getCircuit().size(), 1);
    EXPECT_EQ (set->getCircuit().getNumPending(), 1);

    juce::XmlElement written ("input-mappings");
    set->writeXml (written);
    ASSERT_EQ (written.getNumChildElements(), 2) << "the pending entry is saved as it was read";
    EXPECT_EQ (written.getChildElement (1)->getStringAttribute ("name"), "later");

    // A new alias alone changes nothing in the set; the waiting entry becomes a working graph when
    // resolvePending() is called.
    world.aliases.addAlias ("fam(Later)[0x1].Go", world.deck.fire);
    set->resolvePending();
    EXPECT_EQ (set->getCircuit().size(), 2);
    EXPECT_EQ (set->getCircuit().getNumPending(), 0);
    press (KeyPress ('K'));
    EXPECT_EQ (world.deck.fired, 1);
}

TEST_F (KeyboardMappingSetTest, ParametersOfAFileAreKeptOnlyAsThePresetsEditorsAllowThem)
{
    // The first mapping mixes allowed, out-of-range, unreadable and unknown parameters. The second
    // has one plain value and shows that entries are treated separately.
    const auto xml = juce::parseXML (R"(<input-mappings>
        <mapping control="fam(Deck)[0x1].Count"><keyboard keys="L"/><preset name="Inc.-Dec. Button"><parameters>
          <parameter object="action" key="integer" value="1000000"/>
          <parameter object="action" key="action" value="SetInteger"/>
          <parameter object="metronom" key="Repeat Time" value="0"/>
          <parameter object="metronom" key="Start Time" value="nan"/>
          <parameter object="event" key="prototype" value="X"/>
        </parameters></preset></mapping>
        <mapping control="fam(Deck)[0x1].Count"><keyboard keys="M"/><preset name="Inc.-Dec. Button"><parameters>
          <parameter object="action" key="integer" value="-3"/>
        </parameters></preset></mapping>
    </input-mappings>)");
    ASSERT_NE (xml, nullptr);
    ASSERT_TRUE (set->readXml (*xml));

    mapping::PresetSettings options;
    ASSERT_TRUE (set->getMappingOptions (set->makeMapping (world.deck.count), 0, options));
    // The options read back are the corrected ones: 1000000 is held to 100, "nan" gives way to
    // 1000, and the 0 for "Repeat Time" passes unchanged. The key "action" and the object "event"
    // are gone.
    EXPECT_EQ (options.getParameters(), (mapping::PresetSettings::Parameters { { "action", { { "integer", "100" } } },
                                                                                { "metronom", { { "Repeat Time", "0" }, { "Start Time", "1000" } } } }))
        << "out of range: the nearest in range; no number: the editor's own value; unknown keys and objects: dropped";

    press (KeyPress ('M'));
    release (KeyPress ('M'));
    press (KeyPress ('L'));
    release (KeyPress ('L'));
    EXPECT_EQ (world.deck.countValue, 97) << "M adds its -3, L its million brought down to 100";
}

} // namespace keyboard_mapping_set_test
