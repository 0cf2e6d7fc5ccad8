/*
 * Checks where the layout managers put components, spaces and nested layouts, and who owns these
 * items. A size of -1, or none given, makes an item flexible: it shares what the fixed items,
 * margins and gaps leave over. Items are added first, then layout assigns the bounds, which are
 * read back from the components or through getItemBounds. The parameterised test runs one table of
 * cases through a row and a column, the others cover minimum sizes, centring, nesting, insertion,
 * removal and deletion.
 */
#include "base/vice/HorizontalLayoutManager.h"
#include "base/vice/HorizontallyCentredLayoutManager.h"
#include "base/vice/VerticalLayoutManager.h"

#include <gtest/gtest.h>

namespace layout_manager_test
{

// One case along the layout's main axis: x and width for the row, y and height for the column. The
// three vectors run in parallel, with one entry for each item.
struct Widths
{
    const char* name;
    std::vector<int> sizes; // -1: flexible
    int margin, gap, width;
    std::vector<int> expectedX, expectedWidths;
};

// First case: 100 over three items is 33 with 1 left, which goes to the first item, giving 34, 33,
// 33. Third: 100 less two margins of 5 and one gap of 10 leaves 80, so 40 each, and the second
// item starts at 5 + 40 + 10 = 55. Fourth: the empty space ends where it starts, at 25, and the
// gap after it moves the last item to 30. Fifth: 50 - 80 = -30 is passed on as it is, not clamped
// to 0.
const Widths widthCases[] = {
    { "three flexible share the remainder from the first", { -1, -1, -1 }, 0, 0, 100, { 0, 34, 67 }, { 34, 33, 33 } },
    { "a fixed item leaves the rest to the flexible ones", { -1, 40, -1, -1 }, 0, 0, 100, { 0, 20, 60, 80 }, { 20, 40, 20, 20 } },
    { "margins and gaps come off before sharing", { -1, -1 }, 5, 10, 100, { 5, 55 }, { 40, 40 } },
    { "a zero space adds one more gap", { 20, 0, 20 }, 0, 5, 100, { 0, 25, 30 }, { 20, 0, 20 } },
    { "too small: flexible items get a negative share", { 80, -1 }, 0, 0, 50, { 0, 80 }, { 80, -30 } },
};

class LayoutWidths : public testing::TestWithParam<Widths> {};

TEST_P (LayoutWidths, HorizontalAndVerticalPlaceItemsAlike)
{
    const auto& c = GetParam();
    SCOPED_TRACE (c.name);
    vice::HorizontalLayoutManager row;
    vice::VerticalLayoutManager column;

    for (int i = 0; i < (int) c.sizes.size(); ++i)
    {
        // The index serves as the space's id, so the loop after the layout can look each one up
        // again.
        row.addSpace (i, c.sizes[(size_t) i]);
        column.addSpace (i, c.sizes[(size_t) i]);
    }

    // The column gets the same values with the axes swapped. Across the layout a margin of 3
    // leaves 30 - 2 * 3 = 24, and the gap of 99 belongs to the axis that must ignore it: if the
    // two gaps were mixed up, the positions would be far off.
    row.setMargins (c.margin, 3);
    row.setGaps (c.gap, 99);
    column.setMargins (3, c.margin);
    column.setGaps (99, c.gap);
    row.layout ({ 0, 0, c.width, 30 });
    column.layout ({ 0, 0, 30, c.width });

    for (int i = 0; i < (int) c.sizes.size(); ++i)
    {
        EXPECT_EQ (row.getItemBounds (vice::LayoutManager::SpaceId { i }),
                   juce::Rectangle<int> (c.expectedX[(size_t) i], 3, c.expectedWidths[(size_t) i], 24)) << i;
        EXPECT_EQ (column.getItemBounds (vice::LayoutManager::SpaceId { i }),
                   juce::Rectangle<int> (3, c.expectedX[(size_t) i], 24, c.expectedWidths[(size_t) i])) << i;
    }
}

// The cases are named by index because GoogleTest allows no spaces or punctuation in test names.
// The readable name appears through SCOPED_TRACE when a check fails.
INSTANTIATE_TEST_SUITE_P (Cases, LayoutWidths, testing::ValuesIn (widthCases),
                          [] (const auto& info) { return std::to_string (info.index); });

TEST (LayoutManager, MinimumSizeCountsGapsOnlyBetweenItems)
{
    vice::HorizontalLayoutManager layout;
    layout.setMargins (2, 3);
    layout.setGaps (5, 7);
    // With no items just the two margins count, 2 * 2 = 4, and a single item in the next step adds
    // its 10 but no gap.
    EXPECT_EQ (layout.getMinimumSize (vice::LayoutManager::Axis::horizontal), 4);

    layout.addSpace (1, 10);
    EXPECT_EQ (layout.getMinimumSize (vice::LayoutManager::Axis::horizontal), 14);

    // Without a size the space is flexible: it adds nothing of its own to the minimum but does
    // bring in a gap.
    layout.addSpace (2);
    int width = 0, height = 0;
    layout.getMinimumSize (width, height);
    EXPECT_EQ (width, 2 * 2 + 10 + 5);
    // The fixed size of 10 counts in the height too, although this layout runs horizontally.
    EXPECT_EQ (height, 2 * 3 + 10 + 7);
    EXPECT_EQ (layout.getNumItems(), 2);
    EXPECT_EQ (layout.getNumFlexibleItems(), 1);
}

// The row needs 100 + 10 + 50 = 160 of the 300, so 140 are spare and it starts at 20 + 70 = 90.
// The second component follows at 90 + 100 + 10 = 200. The vertical margins of 4 leave a height of
// 32.
TEST (LayoutManager, CentredRowStartsAtHalfTheSpareWidth)
{
    vice::HorizontallyCentredLayoutManager layout;
    juce::Component a, b;
    layout.addComponent (&a, 100);
    layout.addComponent (&b, 50);
    layout.setGaps (10, 0);
    layout.setMargins (0, 4);
    layout.layout ({ 20, 0, 300, 40 });

    EXPECT_EQ (a.getBounds(), juce::Rectangle<int> (90, 4, 100, 32));
    EXPECT_EQ (b.getBounds(), juce::Rectangle<int> (200, 4, 50, 32));
}

// The top item takes 20 of the height, and the flexible row gets the other 80. Within the row 30 +
// 5 are fixed, so the first component is 65 wide, the second starts at 65 and the space at 95.
TEST (LayoutManager, NestedLayoutsAreLaidOutAndSearched)
{
    vice::VerticalLayoutManager outer;
    juce::Component top, left, right, stranger;
    auto row = std::make_unique<vice::HorizontalLayoutManager>();
    // Taken before the move below leaves the unique_ptr empty; the row itself lives on inside the
    // outer layout, so the pointer can still identify it.
    auto* rowPointer = row.get();
    row->addComponent (&left);
    row->addComponent (&right, 30);
    row->addSpace (7, 5);
    outer.addComponent (&top, 20);
    outer.addLayout (std::move (row));
    outer.layout ({ 0, 0, 100, 100 });

    EXPECT_EQ (right.getBounds(), juce::Rectangle<int> (65, 20, 30, 80));
    EXPECT_EQ (outer.getItemBounds (rowPointer), juce::Rectangle<int> (0, 20, 100, 80));
    EXPECT_EQ (outer.getItemBoundsAt (0), juce::Rectangle<int> (0, 0, 100, 20));
    EXPECT_TRUE (outer.getItemBounds (&left).isEmpty()) << "only own items without the flag";
    EXPECT_EQ (outer.getItemBounds (&left, true), juce::Rectangle<int> (0, 20, 65, 80));
    EXPECT_EQ (outer.getItemBounds (vice::LayoutManager::SpaceId { 7 }, true), juce::Rectangle<int> (95, 20, 5, 80));
    // An item that is not found, like an index past the end, gives an empty rectangle.
    EXPECT_EQ (outer.getItemBounds (&stranger, true), juce::Rectangle<int>());
    EXPECT_EQ (outer.getItemBoundsAt (2), juce::Rectangle<int>());
}

// Inserting at 0 puts the 20 wide component before the 10 wide one, so they start at 0 and 20 and
// the space follows at 30.
TEST (LayoutManager, InsertAndRemoveKeepOrderAndHandNestedLayoutsBack)
{
    vice::HorizontalLayoutManager layout;
    juce::Component a, b;
    layout.addComponent (&a, 10);
    layout.insertComponent (&b, 0, 20);
    layout.insertSpace (3, 99, 30); // clamped: appended
    layout.layout ({ 0, 0, 100, 10 });
    EXPECT_EQ (b.getX(), 0);
    EXPECT_EQ (a.getX(), 20);
    EXPECT_EQ (layout.getItemBounds (vice::LayoutManager::SpaceId { 3 }).getX(), 30);

    auto nested = std::make_unique<vice::VerticalLayoutManager>();
    auto* nestedPointer = nested.get();
    layout.insertLayout (std::move (nested), 1);
    // Removal returns ownership to the caller. A second attempt finds no such layout and returns
    // null.
    auto handedBack = layout.removeLayout (nestedPointer);
    EXPECT_EQ (handedBack.get(), nestedPointer);
    EXPECT_EQ (layout.removeLayout (nestedPointer), nullptr);

    layout.removeComponent (&b);
    layout.removeSpace (3);
    EXPECT_EQ (layout.getNumItems(), 1);
}

// Counts deletions in a variable it does not own, which therefore has to outlive it.
struct DeletionWitness : public juce::Component
{
    explicit DeletionWitness (int& counter) : deletions (counter) {}
    ~DeletionWitness() override { ++deletions; }
    int& deletions;
};

TEST (LayoutManager, ClearKeepsComponentsAndDeleteAllItemsDeletesThemToo)
{
    int deletions = 0;
    // Lives on the stack, so it must be out of the layout before deleteAllItems runs, which would
    // delete it as if it came from new. The call to clear sees to that.
    DeletionWitness kept (deletions);
    vice::HorizontalLayoutManager layout;
    layout.addComponent (&kept);
    layout.addLayout (std::make_unique<vice::VerticalLayoutManager>());
    layout.clear();
    EXPECT_EQ (deletions, 0);
    EXPECT_EQ (layout.getNumItems(), 0);

    auto nested = std::make_unique<vice::VerticalLayoutManager>();
    nested->addComponent (new DeletionWitness (deletions));
    layout.addComponent (new DeletionWitness (deletions));
    layout.addLayout (std::move (nested));
    layout.deleteAllItems();
    // One component was added directly and one through the nested layout, so the deletion goes
    // down into nested layouts.
    EXPECT_EQ (deletions, 2);
    EXPECT_EQ (layout.getNumItems(), 0);
}

} // namespace layout_manager_test
