/*
 * Tests the entries, selection and availability of a DataSource, and the XML text that carries its
 * state. Most tests use the helper class Source, which fills a source quietly, listens to it, and
 * returns the notifications heard since the last look. Changes made on the message thread take
 * effect at once and only their notifications are queued; entry changes from another thread are
 * queued as a whole and applied when the loop runs. Two free functions for XML paths and
 * whitespace are tested at the end.
 */
#include "maquillage/scripting/DataSource.h"
#include "tests/maquillage/scripting/RecordingDataSourceListener.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

using namespace maquillage;
using maquillage_test::RecordingDataSourceListener;

namespace DataSourceTest
{

juce::PropertySet entry (const juce::String& text, bool userEditable = false)
{
    juce::PropertySet properties;
    properties.setValue ("default", text);

    if (userEditable)
        properties.setValue ("userEditableEntryType", "1");

    return properties;
}

/** A source with entries "e0" … and a listener that hears what it posts. */
class Source
{
public:
    // The entries are added before the listener and without notification, so heard() starts out
    // empty whatever the number of entries.
    Source (int entries, int selection = DataSource::singleSelection, int availability = DataSource::allAvailable)
        : source ("data://test/list", selection, availability)
    {
        for (int i = 0; i < entries; ++i)
            source.addItem (entry ("e" + juce::String (i)), false);

        source.addListener (&listener, false);
    }

    // The listener is the later member and is destroyed before the source, so it has to be
    // detached first.
    ~Source() { source.removeListener (&listener); }

    /** What the listener heard since the last call. */
    juce::StringArray heard()
    {
        // Runs the loop first, as notifications are queued until then. The exchange then leaves
        // the record empty, so each call returns only what is new.
        EXPECT_TRUE (test_support::runPostedMessages());
        return std::exchange (listener.heard, {});
    }

    // Copies the indexes while holding the selection's own lock, so that callers can compare the
    // result without it.
    juce::Array<int> selected()
    {
        juce::Array<int> indexes;
        const auto& selection = source.getSelection();
        const juce::ScopedLock sl (selection.getLock());

        for (auto index : selection)
            indexes.add (index);

        return indexes;
    }

    DataSource source;
    RecordingDataSourceListener listener;
};

TEST (DataSource, NewSourceIsEmptyWithASeparatorHeader)
{
    DataSource source ("data://test/new", 0, 0);
    EXPECT_EQ (source.getNumItems(), 0);
    EXPECT_EQ (source.getFirstSelectedIndex(), -1);
    EXPECT_EQ (source.getHeaderProperties().getValue ("default"), "---");

    source.setHeaderTitle ("Video Input");
    // An untitled header is a separator line; a title replaces it and gets the prefix ">>>".
    EXPECT_EQ (source.getHeaderProperties().getValue ("default"), ">>>Video Input");
}

TEST (DataSource, SingleSelectionReplacesAndClears)
{
    Source s (5);
    EXPECT_TRUE (s.source.setSelected (2, true, true));
    // Replacing 2 by 4 posts one notification, not one for the loss and one for the gain, so the
    // two calls give two. The return value tells whether the selection changed.
    EXPECT_TRUE (s.source.setSelected (4, true, true));
    EXPECT_EQ (s.selected(), juce::Array<int> (4));
    EXPECT_EQ (s.heard(), juce::StringArray ("selection", "selection"));

    EXPECT_FALSE (s.source.setSelected (4, true, true)) << "already selected";
    // Five entries have the indexes 0 to 4, so 5 is the first one out of range and must leave the
    // selection alone.
    EXPECT_FALSE (s.source.setSelected (5, true, true)) << "the index equal to the count";
    EXPECT_TRUE (s.heard().isEmpty());

    EXPECT_TRUE (s.source.setSelected (-1, true, true)) << "-1 empties a selection";
    EXPECT_TRUE (s.selected().isEmpty());
    EXPECT_EQ (s.heard(), juce::StringArray ("selection"));
    EXPECT_FALSE (s.source.setSelected (-1, true, true)) << "and answers false when there is none";
}

TEST (DataSource, SelectionAndAvailabilityBehaviours)
{
    struct Case
    {
        int selection, availability;
        bool selectedShows, secondAvailable, firstAvailable;
        const char* notification;
    };

    // Under a consuming selection the indexes are stored, but isSelected answers false and the
    // change is announced as "availability". With firstAndNotSelectedAvailable entry 0 stays
    // available although it was selected, while entry 1 does not. In the last row the unknown
    // number 7 behaves like multiple selection with everything available.
    const Case cases[] = {
        { DataSource::multipleSelection, DataSource::allAvailable, true, true, true, "selection" },
        { DataSource::consumingSelection, DataSource::availableWhenNotSelected, false, false, false, "availability" },
        { DataSource::consumingSelection, DataSource::firstAndNotSelectedAvailable, false, false, true, "availability" },
        { 7, 7, true, true, true, "selection" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.selection) + "/" + juce::String (c.availability));
        Source s (3, c.selection, c.availability);
        s.source.setSelected (0, true, true);
        s.source.setSelected (1, true, true);

        EXPECT_EQ (s.selected(), juce::Array<int> (0, 1)) << "these behaviours add";
        EXPECT_EQ (s.source.isSelected (1), c.selectedShows);
        EXPECT_EQ (s.source.isAvailable (1), c.secondAvailable);
        EXPECT_EQ (s.source.isAvailable (0), c.firstAvailable);
        EXPECT_TRUE (s.source.isAvailable (2));
        EXPECT_EQ (s.heard(), juce::StringArray (c.notification, c.notification));
    }
}

TEST (DataSource, MarkedUnavailableEntries)
{
    Source s (3, DataSource::singleSelection, DataSource::availableUnlessMarked);
    s.source.setAvailable (1, false);
    s.source.setAvailable (1, false);
    s.source.setAvailable (9, false);
    EXPECT_FALSE (s.source.isAvailable (1));
    EXPECT_FALSE (s.source.isAvailable (9)) << "any index is accepted";
    EXPECT_TRUE (s.source.isAvailable (0));

    s.source.makeAllAvailable();
    EXPECT_TRUE (s.source.isAvailable (1));
    // Three setAvailable calls and makeAllAvailable give four notifications: repeating a mark and
    // marking an index beyond the entries are announced too.
    EXPECT_EQ (s.heard(), juce::StringArray ("availability", "availability", "availability", "availability"));
}

TEST (DataSource, InsertionsAndRemovalsKeepTheSelectionOnItsEntries)
{
    Source s (5, DataSource::multipleSelection);
    s.source.setSelected (3, true, false);

    // The call returns 5, not the insertion position 1. The selected "e3" moves from index 3 to 4,
    // and the selection must follow it.
    EXPECT_EQ (s.source.insertItem (entry ("new"), 1, true), 5);
    EXPECT_EQ (s.selected(), juce::Array<int> (4));
    EXPECT_EQ (s.source.getStringAt (4, {}), "e3");

    s.source.removeItem (1, true);
    EXPECT_EQ (s.selected(), juce::Array<int> (3));
    // The first "changed" comes from the insertion, the other two words from the removal. No
    // "selection" is posted, since the same entry stays selected and just its index moved.
    EXPECT_EQ (s.heard(), juce::StringArray ("changed", "changed", "removed 1"));

    s.source.removeItem (3, true);
    EXPECT_TRUE (s.selected().isEmpty()) << "a multiple selection drops the removed entry";
    EXPECT_EQ (s.heard(), juce::StringArray ("changed", "selection", "removed 3"));
}

TEST (DataSource, RemovingTheSelectedLastEntryOfASingleSelection)
{
    struct Case
    {
        const char* name;
        int entries;
        const char* selectable; // of entry 3; null: no such property
        int removed;
        juce::Array<int> selectedAfter;
    };

    // In a single selection, removing the selected entry passes the selection to whatever now has
    // its position. Removing 4 of 0 to 4 leaves no position 4, so it falls back to 3, unless entry
    // 3 is marked unselectable. Removing 2 keeps index 2, which is now the former "e3". Removing
    // the only entry leaves nothing to select.
    const Case cases[] = {
        { "moves to the new last", 5, nullptr, 4, { 3 } },
        { "not onto an unselectable entry", 5, "0", 4, {} },
        { "stays on the position", 5, nullptr, 2, { 2 } },
        { "only entry", 1, nullptr, 0, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Source s (c.entries);

        if (c.selectable != nullptr)
            s.source.getItemProperties (3)->setValue ("selectableEntryType", c.selectable);

        // Selected without notification, so the "selection" heard below can only come from the
        // removal.
        s.source.setSelected (c.removed, true, false);
        s.source.removeItem (c.removed, true);
        EXPECT_EQ (s.selected(), c.selectedAfter);
        EXPECT_EQ (s.heard(), juce::StringArray ("changed", "selection", "removed " + juce::String (c.removed)));
    }
}

TEST (DataSource, TextLookUps)
{
    Source s (3);
    s.source.getItemProperties (1)->setValue ("iconUri", "icons/a.png");

    EXPECT_EQ (s.source.getStringAt (0, {}), "e0") << "an empty key means the main text";
    EXPECT_EQ (s.source.getStringAt (-1, {}), "");
    EXPECT_EQ (s.source.getStringAt (3, "default"), "");
    EXPECT_EQ (s.source.getStringAt (1, "iconUri"), "icons/a.png");
    EXPECT_EQ (s.source.indexOfString ("e2"), 2);
    EXPECT_EQ (s.source.indexOfString ("E2"), -1) << "case-sensitive";
    EXPECT_TRUE (s.source.containsString ("e1"));
    EXPECT_EQ (s.source.indexOfItemWith ("iconUri", "icons/a.png"), 1);
    // Entry 1 is the only one given an iconUri, so the search for empty text already stops at
    // entry 0.
    EXPECT_EQ (s.source.indexOfItemWith ("iconUri", ""), 0) << "an absent property reads as empty text";

    EXPECT_TRUE (s.source.selectWhere ("default", "e2", true, true));
    EXPECT_EQ (s.source.getFirstSelectedIndex(), 2);
    EXPECT_FALSE (s.source.selectWhere ("default", "none", true, true));
    // Unlike setSelected, the return value tells whether an entry matched, not whether the
    // selection changed.
    EXPECT_TRUE (s.source.selectWhere ("default", "e2", true, true)) << "matched, though nothing changed";
}

TEST (DataSource, StateTextRoundTripsUserEntriesWithAnyText)
{
    DataSource saved ("data://test/\"quoted\" & <uri>", DataSource::multipleSelection, DataSource::availableUnlessMarked);
    // Combines what could break the saved text: a line break, markup, quotes, an ampersand,
    // characters beyond ASCII, and "]]>", which ends a CDATA section in XML.
    const juce::String hostile = juce::CharPointer_UTF8 ("l\xc3\xa9gende\nline two ]]> <b>x</b> \"q\" & \xf0\x9f\x8e\xb9");
    saved.addItem (entry ("built in"), false);
    saved.addItem (entry (hostile, true), false);
    saved.setSelected (1, true, false);

    const auto text = saved.createStateText (true, true);
    ASSERT_NE (juce::parseXML (text), nullptr) << "quotes in the URI and \"]]>\" in a value keep the text well-formed";
    EXPECT_TRUE (text.startsWith ("<dataSource uri=") && text.contains ("><availability ")) << "one line, no declaration";

    // Built with other behaviours than the saved source, so the checks below show that they were
    // taken from the text.
    DataSource restored ("data://test/other", 0, 0);
    restored.restoreState (text);
    EXPECT_EQ (restored.getSelectionBehaviour(), DataSource::multipleSelection);
    EXPECT_EQ (restored.getAvailabilityBehaviour(), DataSource::availableUnlessMarked);
    ASSERT_EQ (restored.getNumItems(), 1) << "only the user's entries are written";
    EXPECT_EQ (restored.getStringAt (0, {}), hostile);
    EXPECT_EQ (restored.getFirstSelectedIndex(), -1) << "selection 1 came before its entry existed";

    // Without the text form the entries come back empty.
    DataSource fromElements ("data://test/elements", 0, 0);
    fromElements.restoreState (saved.createStateText (false, false));
    // Here the built-in entry is written as well, which makes two.
    ASSERT_EQ (fromElements.getNumItems(), 2);
    EXPECT_EQ (fromElements.getStringAt (1, {}), "");
}

TEST (DataSource, StateTextsFromOutsideNeverHarmTheSource)
{
    const juce::String texts[] = {
        "",
        "not xml at all",
        "<dataSource><selection selectionBehaviour='1'><item index='5'/><item index='-3'/><item index='99999999999'/></selection></dataSource>",
        "<dataSource><items><item>&lt;propertySet&gt;</item><item>junk</item></items></dataSource> trailing junk",
        "<dataSource><?pi x?><selection/></dataSource>",
        "<dataSource><availability availabilityBehaviour='NaN'/><selection selectionBehaviour='1e400'/></dataSource>",
    };

    for (const auto& text : texts)
    {
        SCOPED_TRACE (text);
        // A new source for each text keeps one text's effects out of the next check.
        Source s (3);
        s.source.restoreState (text);
        EXPECT_EQ (s.selected(), juce::Array<int>()) << "no index beyond the entries is selected";
        // Not an exact count, because a text may bring entries of its own; the three that were
        // there must remain.
        EXPECT_GE (s.source.getNumItems(), 3);
        EXPECT_TRUE (s.source.isAvailable (0));
    }
}

TEST (DataSource, CopyTakesEntriesAndBehavioursButNotTheSelection)
{
    DataSource original ("data://test/a", DataSource::multipleSelection, DataSource::availableUnlessMarked);
    original.setSelectionSaved (true);
    original.addItem (entry ("x"), false);
    original.setSelected (0, true, false);

    // The copy gets its own URI, and its entries arrive without the original's selection of entry
    // 0.
    DataSource copy ("data://test/b", original);
    EXPECT_EQ (copy.getUri(), "data://test/b");
    EXPECT_EQ (copy.getStringAt (0, {}), "x");
    EXPECT_TRUE (copy.isSelectionSaved());
    EXPECT_TRUE (copy.isMultipleSelection());
    EXPECT_EQ (copy.getFirstSelectedIndex(), -1);
}

TEST (DataSource, EntryChangesFromAnotherThreadApplyOnTheMessageThreadInCallOrder)
{
    Source s (0);
    // Applied in order, the list goes from "one" to "zero, one" to "zero, one, two", and removing
    // index 2 leaves "zero, one". Another order would end differently. Two of the calls ask for
    // notification, hence two "changed".
    std::thread script ([&s] {
        EXPECT_EQ (s.source.addItem (entry ("one"), true), -1) << "posted: the index is not known yet";
        s.source.insertItem (entry ("zero"), 0, true);
        s.source.addItem (entry ("two"), false);
        s.source.removeItem (2, false);
        s.source.setHeaderTitle ("Mine");
    });
    // The message thread is blocked here, so the calls in the thread must post and return; one
    // that waited for its result would never finish.
    script.join();
    EXPECT_EQ (s.source.getNumItems(), 0) << "nothing changes before the message thread runs";

    EXPECT_EQ (s.heard(), juce::StringArray ("changed", "changed"));
    ASSERT_EQ (s.source.getNumItems(), 2);
    EXPECT_EQ (s.source.getStringAt (0, {}), "zero");
    EXPECT_EQ (s.source.getStringAt (1, {}), "one");
    EXPECT_EQ (s.source.getHeaderProperties().getValue ("default"), ">>>Mine");
}

TEST (DataSourceFunctions, FindChildByPathAndTrimWhitespace)
{
    const auto xml = juce::parseXML ("<a><b><c x='1'/></b><b><d/></b></a>");
    EXPECT_EQ (findChildByPath (xml.get(), "b/c")->getIntAttribute ("x"), 1);
    // The second b does have a d, but the path goes into the first b, which holds only c, and does
    // not turn back.
    EXPECT_EQ (findChildByPath (xml.get(), "b/d"), nullptr) << "the first child of a name is followed";
    EXPECT_EQ (findChildByPath (nullptr, "b"), nullptr);
    // An empty path has no step to take and answers the starting element itself.
    EXPECT_EQ (findChildByPath (xml.get(), "")->getTagName(), "a");

    // Whitespace is cut from both ends only, so the space between a and b stays; a text of nothing
    // else becomes empty.
    EXPECT_EQ (trimWhitespace (" \t\r\n a b \n"), "a b");
    EXPECT_EQ (trimWhitespace ("\n\n"), "");
}

} // namespace DataSourceTest
