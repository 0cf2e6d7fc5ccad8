/*
 * Checks a composite that presents several data sources as one list, with a header entry in front
 * of each member's own entries. The fixture registers three members, joins them and records what a
 * listener hears; the tests then translate indexes both ways, pass selection and availability
 * through, and delete or replace members while the composite still refers to them. Notifications
 * arrive through posted messages, so a test runs those before it looks at the listener.
 */
#include "maquillage/scripting/DataSourceRegistry.h"
#include "maquillage/scripting/VirtualDataSource.h"
#include "tests/maquillage/scripting/RecordingDataSourceListener.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace maquillage;
using maquillage_test::RecordingDataSourceListener;

namespace VirtualDataSourceTest
{

// Each text becomes one entry with the single property "default". The caller owns the source and
// decides whether to register it.
std::unique_ptr<DataSource> makeSource (const juce::String& uri, const juce::StringArray& texts, int selection = DataSource::singleSelection)
{
    auto source = std::make_unique<DataSource> (uri, selection, DataSource::availableUnlessMarked);

    for (const auto& text : texts)
    {
        juce::PropertySet entry;
        entry.setValue ("default", text);
        source->addItem (entry, false);
    }

    return source;
}

/** Members A (2 entries), B (none) and C (1), registered, in one composite with a listener. */
class Composite : public ::testing::Test
{
protected:
    Composite()
    {
        // The members are initialised in declaration order before this body runs, so the three
        // sources, the composite and the listener all exist here.
        for (auto* source : { a.get(), b.get(), c.get() })
        {
            DataSourceRegistry::getInstance().registerDataSource (source, false);
            composite.addMember (source, false);
        }

        composite.addListener (&listener, false);
        // Delivers whatever the setup posted and then forgets it, so a test sees just the
        // notifications it causes itself.
        test_support::runPostedMessages();
        listener.heard.clear();
    }

    // The listener is declared last and therefore destroyed first, so it has to be off the
    // composite before the members go. The composite likewise lets go of its sources, and the
    // registry is deleted, while all of them still exist.
    ~Composite() override
    {
        composite.removeListener (&listener);
        composite.removeAllMembers();
        DataSourceRegistry::deleteInstance();
        test_support::runPostedMessages();
    }

    juce::Array<int> combinedSelection()
    {
        juce::Array<int> indexes;

        for (auto index : composite.getSelection())
            indexes.add (index);

        return indexes;
    }

    std::unique_ptr<DataSource> a = makeSource ("data://test/a", { "a0", "a1" });
    std::unique_ptr<DataSource> b = makeSource ("data://test/b", {});
    std::unique_ptr<DataSource> c = makeSource ("data://test/c", { "c0" });
    VirtualDataSource composite { "data://test/a,data://test/b,data://test/c" };
    RecordingDataSourceListener listener;
};

TEST_F (Composite, NumbersHeadersAndEntriesOfEveryMember)
{
    a->setHeaderTitle ("Video Input");
    EXPECT_EQ (composite.getNumItems(), 6);

    // Index 0 is A's header, 1 and 2 its entries, 3 the header of the empty B, 4 C's header and 5
    // its entry. A header without a title reads "---", and so does index 6, one past the end.
    const juce::StringArray expected { ">>>Video Input", "a0", "a1", "---", "---", "c0", "---" };

    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (composite.getStringAt (i, "default"), expected[i]) << "index " << i;

    // Below the range the answer is an empty string, not the separator given above it.
    EXPECT_EQ (composite.getStringAt (-1, "default"), "");
    EXPECT_EQ (composite.getItem (6).getValue ("selectableEntryType"), "0") << "beyond the end: a separator";
    EXPECT_EQ (composite.getItem (1).getValue ("default"), "a0");
    EXPECT_EQ (composite.indexOfString ("a1"), 2);
    EXPECT_EQ (composite.indexOfString (">>>Video Input"), 0) << "headers count";
    EXPECT_EQ (composite.indexOfItemWith ("default", "c0"), 5);
    EXPECT_TRUE (composite.containsString ("c0"));
}

TEST_F (Composite, SelectionGoesToTheMemberAndComesBackCombined)
{
    // Index 2 less A's one header is entry 1 of A.
    EXPECT_TRUE (composite.setSelected (2, true, true));
    EXPECT_TRUE (a->isSelected (1));
    EXPECT_EQ (combinedSelection(), juce::Array<int> (2));
    EXPECT_EQ (composite.getFirstSelectedIndex(), 2);

    // Index 5 less A's three places, B's one and C's header is entry 0 of C. A keeps its
    // selection, because single selection holds within a member and not across the composite.
    EXPECT_TRUE (composite.setSelected (5, true, true));
    EXPECT_EQ (combinedSelection(), juce::Array<int> (2, 5));

    // The three headers and both indexes outside the range refuse selection, and they must not
    // notify either, as the count below shows.
    for (const int header : { 0, 3, 4, -1, 6 })
        EXPECT_FALSE (composite.setSelected (header, true, true)) << header;

    EXPECT_TRUE (composite.isAvailable (0)) << "headers are available";
    EXPECT_FALSE (composite.isAvailable (-1));

    composite.setAvailable (5, false);
    EXPECT_FALSE (c->isAvailable (0));
    EXPECT_FALSE (composite.isAvailable (5));

    ASSERT_TRUE (test_support::runPostedMessages());
    // Two accepted selections give two notifications each, and the availability change gives one.
    EXPECT_EQ (listener.heard, juce::StringArray ("selection", "selection", "selection", "selection", "availability"))
        << "each member's own notification is forwarded, plus the composite's";
}

TEST_F (Composite, MultipleSelectionDependsOnTheMembers)
{
    VirtualDataSource empty ("data://x,data://y");
    EXPECT_FALSE (empty.isMultipleSelection());

    VirtualDataSource one ("data://test/c,");
    one.addMember (c.get(), false);
    EXPECT_FALSE (one.isMultipleSelection());
    // Each member allows a single selection, yet three members together can hold several selected
    // entries; the composite with one member above cannot.
    EXPECT_TRUE (composite.isMultipleSelection());
}

TEST_F (Composite, DeletedMembersDropOutOrAreReplacedByTheirPlaceholder)
{
    // Still registered when deleted: dropped, without a change notification.
    auto* registry = DataSourceRegistry::getInstanceWithoutCreating();
    // Taking C out of the registry does not yet change the composite, which holds C until it is
    // deleted further down.
    registry->unregisterDataSource (c.get());
    a.reset();
    EXPECT_EQ (composite.getNumMembers(), 2);

    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_TRUE (listener.heard.isEmpty());

    // Unregistered first: the placeholder takes its place, and later the new owner's source.
    c.reset();
    ASSERT_EQ (composite.getNumMembers(), 2);
    auto* placeholder = registry->getDataSource ("data://test/c");
    EXPECT_EQ (composite.getMember (1), placeholder);

    auto replacement = makeSource ("data://test/c", { "new c0", "new c1" });
    registry->registerDataSource (replacement.get(), false);
    EXPECT_EQ (composite.getMember (1), replacement.get());
    // With A gone, B's header is 0, C's header 1, "new c0" 2 and "new c1" 3.
    EXPECT_EQ (composite.getStringAt (3, "default"), "new c1");

    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_TRUE (listener.heard.contains ("changed"));
    // The replacement is local to this test and dies before the fixture's destructor runs, so the
    // composite must let go of it here.
    composite.removeAllMembers();
}

TEST_F (Composite, MemberListedTwiceLeavesNoDanglingEntry)
{
    // The members are now A, B, C and B again, so deleting B has to deal with two entries that
    // hold the same pointer.
    composite.addMember (b.get(), true);
    EXPECT_EQ (composite.getNumMembers(), 4);

    DataSourceRegistry::getInstanceWithoutCreating()->unregisterDataSource (b.get());
    b.reset();

    for (int i = 0; i < composite.getNumMembers(); ++i)
        EXPECT_NE (composite.getMember (i)->getUri(), "") << "every member is alive";

    // A takes 3 places and C takes 2; each former B entry still counts as a bare header, which
    // makes 7.
    EXPECT_EQ (composite.getNumItems(), 3 + 1 + 2 + 1);
}

} // namespace VirtualDataSourceTest
