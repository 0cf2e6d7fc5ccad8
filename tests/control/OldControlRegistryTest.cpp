/*
 * Checks that lookups by address, family name, preset text, kind and identifier give complete
 * answers whether or not the background merge has run. Each test fills its own registry through
 * makeEntry and queries it. Queries for several entries return the number of matches and write the
 * entries to the caller's vector, while findByAddress returns a pointer, null when nothing
 * matches.
 */
#include "control/OldControlRegistry.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace old_control_registry_test
{

using namespace control;
using Entry = OldControlRegistry::Entry;

// Every entry gets the kind Normal, so a query for that kind counts the whole registry. The
// lookups by address also use this, with an empty family name, just to build the address.
Entry makeEntry (int family, int device, int control, const juce::String& familyName,
                 const juce::String& identifier = "id", const juce::String& preset = {})
{
    Entry e;
    e.description.address = ControlAddress (FamilyIndex ((std::uint32_t) family), DeviceIndex ((std::uint32_t) device),
                                            ControlIndex ((std::uint32_t) control));
    e.description.familyName = familyName;
    e.description.identifier = identifier;
    e.description.presetText = preset;
    e.description.kind = ControlValue::Normal;
    return e;
}

TEST (OldControlRegistry, EmptyRegistryFindsNothing)
{
    OldControlRegistry registry;
    std::vector<Entry> out (2);
    EXPECT_EQ (registry.findByAddress (ControlAddress()), nullptr);
    EXPECT_EQ (registry.getEntriesOfFamily ("Pad", out), 0);
    EXPECT_EQ (registry.getEntriesWithPresetText ("", out), 0);
    EXPECT_EQ (registry.getEntriesOfKind (ControlValue::Normal, out), 0);
    EXPECT_EQ (registry.getEntriesWithIdentifier ("id", out), 0);
    EXPECT_EQ (out.size(), 2u);   // untouched
}

TEST (OldControlRegistry, LookupsByAddressAndKeys)
{
    OldControlRegistry registry;
    registry.add (makeEntry (2, 1, 5, "Pad", "Play", "grid"));
    registry.add (makeEntry (2, 2, 5, "Pad", "Play", "grid"));
    registry.add (makeEntry (1, 1, 1, "Session", "Volume"));
    registry.add (makeEntry (2, 3, 6, "Pad", "Stop"));

    // Queried at once, before the background merge: every entry is there.
    std::vector<Entry> out;
    ASSERT_EQ (registry.getEntriesOfFamily ("Pad", out), 3);
    // Of the three Pad entries "Stop" is the last both by addition and by address, and the Session
    // entry added between them is left out.
    EXPECT_EQ (out[2].description.identifier, "Stop");
    EXPECT_EQ (registry.getEntriesWithPresetText ("grid", out), 2);
    EXPECT_EQ (registry.getEntriesOfKind (ControlValue::Normal, out), 4);
    EXPECT_EQ (registry.getEntriesWithIdentifier ("Play", out), 2);
    EXPECT_EQ (registry.getEntriesOfFamily ("pad", out), 0);   // case-sensitive
    // The two entries are those of the "Play" query: a query without matches leaves the vector as
    // it was, so the returned count, not the size, tells whether anything was found.
    EXPECT_EQ (out.size(), 2u);

    ASSERT_NE (registry.findByAddress (makeEntry (2, 2, 5, "").description.address), nullptr);
    // Device 1 and control 6 both occur in family 2, but in different entries, so a match needs
    // all parts of the address.
    EXPECT_EQ (registry.findByAddress (makeEntry (2, 1, 6, "").description.address), nullptr);

    Entry entry;
    // The index counts from 0 among the matches: with three Pad entries 2 is the last, while 3 and
    // -1 are refused.
    EXPECT_TRUE (registry.getEntryOfFamily ("Pad", entry, 2));
    EXPECT_FALSE (registry.getEntryOfFamily ("Pad", entry, 3));
    EXPECT_FALSE (registry.getEntryOfFamily ("Pad", entry, -1));
}

TEST (OldControlRegistry, DuplicateAddressFindsTheLaterAddition)
{
    OldControlRegistry registry;
    registry.add (makeEntry (2, 1, 5, "Pad", "First"));
    registry.add (makeEntry (2, 1, 5, "Pad", "Second"));
    // The second addition does not replace the first: both are counted, though the address leads
    // to the later one.
    EXPECT_EQ (registry.getNumEntries(), 2);
    EXPECT_EQ (registry.findByAddress (makeEntry (2, 1, 5, "").description.address)->description.identifier, "Second");
}

TEST (OldControlRegistry, BackgroundMergeKeepsQueriesCorrect)
{
    OldControlRegistry registry;

    for (int i = 0; i < 50; ++i)
        registry.add (makeEntry (1, 1, i + 1, i % 2 == 0 ? "Even" : "Odd"));

    // The timer starts the merge thread 500 ms after the last addition, with no query asking for
    // it; then more additions come while the thread may still run.
    ASSERT_TRUE (registry.isMergePending());
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! registry.isMergePending(); }));

    for (int i = 50; i < 60; ++i)
        registry.add (makeEntry (1, 1, i + 1, "Even"));

    std::vector<Entry> out;
    // The first 50 entries split into 25 "Even" and 25 "Odd", and the ten later ones are all
    // "Even", giving 35 and 25. An entry lost in the merge would lower a count, and one held both
    // as merged and as new would raise it.
    EXPECT_EQ (registry.getEntriesOfFamily ("Even", out), 35);
    EXPECT_EQ (registry.getEntriesOfFamily ("Odd", out), 25);
}

} // namespace old_control_registry_test
