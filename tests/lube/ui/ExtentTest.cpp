#include "lube/ui/Extent.h"

#include <gtest/gtest.h>

#include <limits>

namespace extent_test
{

using lube::Extent;

struct Fields
{
    int32_t minimum, preferred, maximum;
};

void expectFields (const Extent& e, Fields f)
{
    EXPECT_EQ (e.getMinimum(), f.minimum);
    EXPECT_EQ (e.getPreferred(), f.preferred);
    EXPECT_EQ (e.getMaximum(), f.maximum);
}

TEST (Extent, ConstructorsFillTheFields)
{
    expectFields (Extent(), { -1, 0, -1 });
    expectFields (Extent (7), { 7, 7, 7 });
    expectFields (Extent (10, 30), { 10, 20, 30 });
    expectFields (Extent (10, 21), { 10, 15, 21 });
    expectFields (Extent (-5, 5), { -5, 0, 5 });
    expectFields (Extent (3, 99, 1), { 3, 99, 1 });

    constexpr auto lowest = std::numeric_limits<int32_t>::min();
    constexpr auto highest = std::numeric_limits<int32_t>::max();
    expectFields (Extent (lowest, highest), { lowest, -1, highest });

    Extent e (1, 2, 3);
    e.clear();
    EXPECT_EQ (e, Extent());
}

TEST (Extent, AnyNegativeBoundIsMissing)
{
    const Extent e (-7, 4, -2);
    EXPECT_FALSE (e.hasMinimum());
    EXPECT_FALSE (e.hasMaximum());
    EXPECT_TRUE (e.contains (-1000));
    EXPECT_TRUE (Extent (0, 0, 0).hasMinimum());
}

TEST (Extent, ContainsAndConstrain)
{
    struct Case
    {
        Extent extent;
        int32_t v, constrained;
        bool contained;
    };

    const Case cases[] = {
        { { 10, 15, 20 }, 3, 10, false },
        { { 10, 15, 20 }, 99, 20, false },
        { { 10, 15, 20 }, 15, 15, true },
        { { 10, 15, 20 }, 10, 10, true },
        { { 10, 15, 20 }, 20, 20, true },
        { { -1, 5, 20 }, -4, 0, true },       // with a maximum, a missing minimum counts as 0
        { { -1, 5, 20 }, 21, 20, false },
        { { 10, 15, -1 }, 3, 10, false },
        { { 10, 15, -1 }, 1000, 1000, true },
        { { -1, 0, -1 }, -50, -50, true },
        { { 30, 0, 20 }, 25, 30, false },     // crossed bounds: the lower one wins
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.v);
        EXPECT_EQ (c.extent.constrain (c.v), c.constrained);
        EXPECT_EQ (c.extent.contains (c.v), c.contained);
    }
}

TEST (Extent, IncludeWidensOnlyExistingBounds)
{
    Extent e (-1, 10, 20);
    e.include (50);
    expectFields (e, { -1, 10, 50 });

    e.set (10, 12, 20);
    e.include (5);
    expectFields (e, { 5, 12, 20 });

    e.include (12);
    expectFields (e, { 5, 12, 20 });
}

TEST (Extent, SettersPullBoundsAndPreferredAlong)
{
    struct Case
    {
        const char* name;
        Fields before;
        void (*change) (Extent&);
        Fields after;
    };

    const Case cases[] = {
        { "max below min and preferred", { 10, 12, -1 }, [] (Extent& e) { e.setMaximum (5); }, { 5, 5, 5 } },
        { "max above preferred", { 10, 12, 30 }, [] (Extent& e) { e.setMaximum (20); }, { 10, 12, 20 } },
        { "max with min 0 stays apart", { 0, 12, -1 }, [] (Extent& e) { e.setMaximum (5); }, { 0, 5, 5 } },
        { "min above max and preferred", { -1, 12, 20 }, [] (Extent& e) { e.setMinimum (25); }, { 25, 25, 25 } },
        { "min above preferred", { -1, 12, 20 }, [] (Extent& e) { e.setMinimum (15); }, { 15, 15, 20 } },
        { "min with max 0 stays apart", { -1, 0, 0 }, [] (Extent& e) { e.setMinimum (4); }, { 4, 4, 0 } },
        { "range around preferred", { -1, 12, -1 }, [] (Extent& e) { e.setRange (10, 20); }, { 10, 12, 20 } },
        { "range below preferred", { -1, 40, -1 }, [] (Extent& e) { e.setRange (10, 20); }, { 10, 20, 20 } },
        { "range above preferred", { -1, 4, -1 }, [] (Extent& e) { e.setRange (10, 20); }, { 10, 10, 20 } },
        { "preferred widens the bounds", { 10, 12, 20 }, [] (Extent& e) { e.setPreferred (30); }, { 10, 30, 30 } },
        { "preferred below the minimum", { 10, 12, 20 }, [] (Extent& e) { e.setPreferred (2); }, { 2, 2, 20 } },
        { "removing bounds", { 10, 12, 20 }, [] (Extent& e) { e.removeMinimum(); e.removeMaximum(); }, { -1, 12, -1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Extent e (c.before.minimum, c.before.preferred, c.before.maximum);
        c.change (e);
        expectFields (e, c.after);
    }
}

TEST (Extent, UniteTakesTheLargerOfEachField)
{
    Extent e (-1, 10, -1);
    e.unite (Extent (5, 8, 40));
    expectFields (e, { 5, 10, 40 });
}

TEST (Extent, CountsSizes)
{
    struct Case
    {
        Extent extent;
        int32_t count;
    };

    constexpr auto highest = std::numeric_limits<int32_t>::max();

    const Case cases[] = {
        { { 10, 0, 20 }, 0 },                 // collapsed
        { { 10, -3, 20 }, 0 },
        { { 10, 15, 20 }, 11 },
        { { 0, 15, highest }, highest },      // one more than an int32 holds
        { { 1, 10, -1 }, highest },
        { { 0, 10, -1 }, highest },
        { { 100, 10, -1 }, highest - 99 },
        { { -1, 10, 20 }, 20 },
        { { -1, 10, -1 }, 1 },
        { { 20, 15, 10 }, -9 },               // crossed bounds allow nothing
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.extent.getMinimum() << ' ' << c.extent.getPreferred()
                                         << ' ' << c.extent.getMaximum());
        EXPECT_EQ (c.extent.countSizes(), c.count);
        EXPECT_EQ (c.extent.hasSizes(), c.count > 0);
    }

    EXPECT_TRUE (Extent (10, 0, 20).isCollapsed());
    EXPECT_FALSE (Extent (10, 1, 20).isCollapsed());
}

// Drags the right edge of the header's only column 20 pixels to the right; returns the new width.
int dragColumnEdge (juce::TableHeaderComponent& header)
{
    header.setSize (400, 20);
    const auto edge = (float) header.getColumnWidth (1);
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent drag (juce::Desktop::getInstance().getMainMouseSource(), { edge + 20.0f, 5.0f }, {},
                                 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &header, &header, now, { edge, 5.0f }, now, 1, true);
    header.mouseDrag (drag);
    header.mouseUp (drag);
    return header.getColumnWidth (1);
}

TEST (Extent, AddsTableColumnsSizedByTheExtent)
{
    const auto flags = juce::TableHeaderComponent::defaultFlags;

    juce::TableHeaderComponent header;
    Extent::addTableColumn (header, "Name", 1, flags, Extent (40, 100, 150));
    Extent::addTableColumn (header, "Size", 2, flags, Extent (-1, 60, -1));
    EXPECT_EQ (header.getNumColumns (false), 2);
    EXPECT_EQ (header.getColumnName (1), "Name");
    EXPECT_EQ (header.getColumnIdOfIndex (1, false), 2);
    EXPECT_EQ (header.getColumnWidth (1), 100);
    EXPECT_EQ (header.getColumnWidth (2), 60);

    // The bounds limit widths the header is later given.
    header.setColumnWidth (1, 500);
    EXPECT_EQ (header.getColumnWidth (1), 150);
    header.setColumnWidth (1, 5);
    EXPECT_EQ (header.getColumnWidth (1), 40);
}

TEST (Extent, TableColumnsWithoutSizesAreNotResizable)
{
    struct Case
    {
        Extent extent;
        bool resizable;
    };

    const Case cases[] = {
        { { 40, 100, 150 }, true },
        { { 0, 100, -1 }, true },             // unbounded from 0: more sizes than an int32 counts
        { { 1, 100, -1 }, true },
        { { -1, 100, 0 }, false },
        { { 100, 100, 130 }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.extent.getMinimum());
        juce::TableHeaderComponent header;
        const auto flags = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable;
        Extent::addTableColumn (header, "A", 1, flags, c.extent);
        EXPECT_EQ (dragColumnEdge (header), c.resizable ? 120 : 100);
    }
}

} // namespace extent_test
