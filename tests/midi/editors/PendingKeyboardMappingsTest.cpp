/*
 * Loads a keyboard mapping set from XML in which one control name is known and one is not, then
 * resolves the waiting entry by adding an alias for its name. The tests compare three views of the
 * set after each step: the mappings that are live, the keys that would be saved, and the number of
 * change notices.
 */
#include "mapping/EventMappingSetListener.h"
#include "mapping/control/KeyboardEventMappingSet.h"
#include "tests/mapping/KeyboardDeck.h"

#include <gtest/gtest.h>

namespace pending_keyboard_mappings_test
{

struct Changes : control::EventMappingSetListener
{
    void mappingsChanged (control::EventMappingSet*) override { ++count; }
    int count = 0;
};

/** Entries of a mapping file whose controls are not known yet (their device is not there) wait, are
    saved as they were read, and come in once, when their control is known. */
class PendingKeyboardMappingsTest : public ::testing::Test
{
protected:
    PendingKeyboardMappingsTest()
    {
        const auto xml = juce::parseXML (R"(<input-mappings>
            <mapping name="later" control="fam(Later)[0x1].Go"><keyboard keys="K"/>
              <preset name="Trigger Button"><parameters/></preset></mapping>
            <mapping control="fam(Deck)[0x1].Fire"><keyboard keys="F"/><preset name="Trigger Button"><parameters/></preset></mapping>
        </input-mappings>)");
        set->readXml (*xml);
        // Listening starts after the read, so the counts leave out anything announced while
        // loading.
        set->addListener (&changes);
    }

    ~PendingKeyboardMappingsTest() override { set->removeListener (&changes); }

    control::EventMapping entryOnFire() const { return set->makeMapping (world.deck.fire); }

    // Goes through writeXml because a waiting entry shows up there while it is not yet counted as
    // a live mapping.
    juce::StringArray savedKeys() const
    {
        juce::XmlElement written ("input-mappings");
        set->writeXml (written);
        juce::StringArray keys;

        for (const auto* mapping : written.getChildWithTagNameIterator ("mapping"))
            keys.add (mapping->getChildByName ("keyboard")->getStringAttribute ("keys"));

        // Sorted, so that the comparisons do not depend on the order in which live and waiting
        // entries are written.
        keys.sort (false);
        return keys;
    }

    // Must be declared before the set, which is built on its centre and so has to be destroyed
    // first.
    mapping_test::KeyboardWorld world;
    core::Ref<control::KeyboardEventMappingSet> set { new control::KeyboardEventMappingSet (world.centre) };
    Changes changes;
};

TEST_F (PendingKeyboardMappingsTest, AResolvedEntryThatIsThenDeletedStaysDeleted)
{
    ASSERT_EQ (set->countMappings (entryOnFire()), 1);
    EXPECT_EQ (savedKeys(), juce::StringArray ({ "F", "K" })) << "the waiting entry is saved";

    // The alias leads to the same control that F already fires, so resolving takes its count from
    // 1 to 2.
    world.aliases.addAlias ("fam(Later)[0x1].Go", world.deck.fire);
    set->resolvePending();
    ASSERT_EQ (set->countMappings (entryOnFire()), 2);
    EXPECT_EQ (changes.count, 1) << "the editors showing the set hear of the entry that came in";

    // Index 1 is the second mapping on the control, the one that just came in; F at index 0 stays.
    // The second resolve would bring K back if its entry were still waiting.
    ASSERT_TRUE (set->removeMapping (entryOnFire(), 1));
    set->resolvePending();
    EXPECT_EQ (set->countMappings (entryOnFire()), 1) << "not brought back";
    EXPECT_EQ (savedKeys(), juce::StringArray ({ "F" })) << "and not saved";
}

TEST_F (PendingKeyboardMappingsTest, ResolvingWithNothingNewChangesNothing)
{
    // The name is still unknown here, so K keeps waiting, and F, already live, must not be added a
    // second time.
    set->resolvePending();
    EXPECT_EQ (set->countMappings (entryOnFire()), 1);
    EXPECT_EQ (savedKeys(), juce::StringArray ({ "F", "K" }));
    EXPECT_EQ (changes.count, 0);
}

} // namespace pending_keyboard_mappings_test
