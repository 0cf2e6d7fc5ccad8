/*
 * Checks how skin elements get their sizes and positions from style texts. Each test builds a
 * small tree under a body of 1000 by 800, measures elements in it and compares the result with a
 * figure worked out by hand. Where a test changes a style and measures again, it passes a higher
 * first argument than before.
 */
#include "maquillage/layout/StyleClass.h"
#include "maquillage/scripting/ElementMeasurement.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace ElementMeasurementTest
{

/** A tree of skin elements built from style texts, owned by its root. */
class Tree
{
public:
    /** Adds an element under parent (the root when null) with "name: value; …" style. */
    LayoutComponent* add (const juce::String& styleText, LayoutComponent* parent = nullptr, const juce::String& text = {})
    {
        LayoutComponentStyle style;

        // "height: 50%; max-height: 20" becomes two properties, trimmed on both sides of the first
        // colon. Pieces without a colon are skipped, so an empty text gives an element with no
        // properties set.
        for (const auto& declaration : juce::StringArray::fromTokens (styleText, ";", {}))
            if (declaration.contains (":"))
                style.setProperty (declaration.upToFirstOccurrenceOf (":", false, false).trim(),
                                   declaration.fromFirstOccurrenceOf (":", false, false).trim());

        auto* element = new LayoutComponent (nullptr, &style, nullptr, true);
        element->text = text;
        (parent != nullptr ? parent : root.get())->addAndMakeVisible (element);
        return element;
    }

    // The body has a fixed size, so percentages of elements added directly to it have a known
    // base.
    std::unique_ptr<LayoutComponent> root = [] {
        LayoutComponentStyle style;
        auto body = std::make_unique<LayoutComponent> (nullptr, &style, nullptr, true);
        body->isRoot = true;
        body->setSize (1000, 800);
        return body;
    }();
};

TEST (ElementMeasurement, PercentHeightsFollowTheParentAndTheirBounds)
{
    Tree tree;
    auto* parent = tree.add ("height: 200");
    auto* child = tree.add ("height: 50%", parent);
    // Half of the parent's 200 is 100. The minimum then lifts it to 120, and the maximum of 20%,
    // which is 40, wins over both.
    EXPECT_EQ (computeHeight (1, child), 100);

    child->describedStyle.setProperty ("min-height", "120");
    EXPECT_EQ (computeHeight (2, child), 120);

    child->describedStyle.setProperty ("max-height", "20%");
    EXPECT_EQ (computeHeight (3, child), 40) << "the maximum is applied after the minimum";

    EXPECT_EQ (computeHeight (4, tree.root.get()), 800) << "the body answers its current size";
    EXPECT_EQ (computeWidth (4, nullptr), 0);
}

// The share is what one auto child without bounds of its own receives, after padding, fixed
// heights and children held by a bound have been taken off.
TEST (ElementMeasurement, AutoChildrenShareTheFreeSpace)
{
    struct Case
    {
        const char* name;
        const char* parentStyle;
        juce::StringArray childStyles;
        int share;
    };

    // The figures in order: (300 - 60) / 3 = 80; 200 - 50 = 150, as the first child stops at its
    // maximum; 100 - 80 = 20, as the first child insists on its minimum; (100 - 10 - 30) / 2 = 30;
    // a negative rest of -50 gives 0; and with no auto child there is nothing to share out.
    const Case cases[] = {
        { "three auto and a fixed child", "height: 300", { "height: auto", "height: auto", "height: auto", "height: 60" }, 80 },
        { "a maximum below the share", "height: 200", { "height: auto; max-height: 50", "height: auto" }, 150 },
        { "a minimum above the share", "height: 100", { "height: auto; min-height: 80", "height: auto" }, 20 },
        { "padding is not shared", "height: 100; padding-top: 10; padding-bottom: 30", { "height: auto", "height: auto" }, 30 },
        { "fixed children beyond the space", "height: 100", { "height: auto", "height: 150" }, 0 },
        { "no auto children", "height: 300", { "height: 60" }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Tree tree;
        auto* parent = tree.add (c.parentStyle);

        // The placement is appended to each child because children without one are left out of the
        // sharing.
        for (const auto& childStyle : c.childStyles)
            tree.add (childStyle + "; yPositionning: top", parent);

        EXPECT_EQ (stretchHeight (1, parent), c.share);
    }
}

TEST (ElementMeasurement, ChildrenWithoutAPlacementTakeNoShare)
{
    Tree tree;
    auto* parent = tree.add ("height: 100");
    tree.add ("height: auto; yPositionning: top", parent);
    tree.add ("height: 60", parent);
    auto* hidden = tree.add ("height: 30; yPositionning: top", parent);
    hidden->describedStyle.setProperty ("visible", "false");

    // The unplaced 60 and the invisible 30 are both ignored, so the auto child gets the full 100.
    EXPECT_EQ (stretchHeight (1, parent), 100);
}

TEST (ElementMeasurement, ASiblingShownAgainByItsClassesTakesItsPlace)
{
    // As a script's removeClass restyles: the flags are cleared, then the remaining classes merge.
    StyleClassMap classes;
    LayoutComponentStyle pane, hidden;
    pane.setProperty ("height", "30");
    pane.setProperty ("yPositionning", "top");
    hidden.setProperty ("visible", "false");
    // Classes are found by the 64-bit hash of their name, so the map has to be filled with the
    // same hash.
    classes[juce::String ("pane").hashCode64()].style = pane;
    classes[juce::String ("hidden").hashCode64()].style = hidden;

    Tree tree;
    auto* parent = tree.add ("height: 100");
    tree.add ("height: auto; yPositionning: top", parent);
    auto* sibling = tree.add ({}, parent);
    auto& style = sibling->describedStyle;
    style.applyClassNames ("pane hidden", classes, true);
    // While "hidden" applies, the pane's 30 is not deducted. Once that class is gone, the share
    // drops to 100 - 30 = 70.
    ASSERT_EQ (stretchHeight (1, parent), 100);

    style.classes.removeText ("hidden", false);
    style.unsetAll (false);
    style.resolveClasses (classes);
    EXPECT_EQ (stretchHeight (2, parent), 70) << "the shown pane's height is no longer shared out";
}

TEST (ElementMeasurement, TextSizes)
{
    Tree tree;
    auto* ok = tree.add ("width: text; height: 20; font-height: 15", nullptr, "OK");
    auto* empty = tree.add ("width: text; height: 20; font-height: 15");

    const juce::Font font (15.0f, 0);
    // The text's width is rounded up and gets one more pixel, while an empty text measures 0 and
    // not 1.
    EXPECT_EQ (computeWidth (1, ok), juce::roundToInt (std::ceil (font.getStringWidthFloat ("OK"))) + 1);
    EXPECT_EQ (computeWidth (1, empty), 0);
    EXPECT_EQ (textHeight ("OK", 15), 15);
    EXPECT_EQ (textHeight ({}, 15), 0);
}

TEST (ElementMeasurement, ChildrenAndSiblingsAddUp)
{
    Tree tree;
    auto* column = tree.add ("height: children; yPositionning: top");
    auto* a = tree.add ("height: 40; margin-top: 5; margin-bottom: 5; yPositionning: top", column);
    tree.add ("height: 50; yPositionning: top", column);
    tree.add ("height: 10; isOnDesktop: 1", column);

    // The margins count: 5 + 40 + 5 + 50 = 100. The child marked isOnDesktop adds nothing with its
    // 10.
    EXPECT_EQ (childrenHeight (1, column), 100);
    EXPECT_EQ (siblingsHeight (1, a), 50) << "the other visible siblings placed the same way";
    EXPECT_EQ (siblingsHeight (1, tree.root.get()), 0);
}

TEST (ElementMeasurement, PositionsAndRelativeLengths)
{
    LayoutComponentStyle style;
    style.setProperty ("min-x", "10");
    style.setProperty ("max-x", "5");
    // 0 is raised to the minimum of 10 and then lowered to the maximum of 5, so the maximum wins
    // when the two contradict each other. The x bounds leave clampY alone, negative values
    // included.
    EXPECT_EQ (clampX (0, style), 5) << "minimum first, then maximum";
    EXPECT_EQ (clampY (-7, style), -7);

    // 33% of 10 is 3.3 and becomes 3. A negative number is not scaled even with a percent sign,
    // and "auto" answers -1, so callers must not take such results for lengths. The last case
    // would come to 10,000,000,000, more than a 32-bit int can hold, and is expected to answer
    // 1000000.
    EXPECT_EQ (resolveLength (1, LayoutPosition ("33%"), 10), 3);
    EXPECT_EQ (resolveLength (1, LayoutPosition ("-33%"), 10), -33) << "codes and negative numbers stay";
    EXPECT_EQ (resolveLength (1, LayoutPosition ("auto"), 500), -1);
    EXPECT_EQ (resolveLength (1, LayoutPosition ("120"), 500), 120);
    EXPECT_EQ (resolveLength (1, LayoutPosition ("1000000%"), 1000000), 1000000) << "a share beyond any int is held";
}

TEST (ElementMeasurement, CircularStylesAnswerAFiniteSize)
{
    Tree tree;

    // Sized by its children, whose percent height refers back to it; and an auto element sized
    // by its text that shares its own parent's space with itself.
    auto* column = tree.add ("height: children; yPositionning: top");
    tree.add ("height: 50%; yPositionning: top", column);
    auto* both = tree.add ("width: 100H; height: 100W; yPositionning: top");
    auto* textAuto = tree.add ("height: text; yPositionning: top", column, "words");

    // A cycle has no single right size, so the checks ask for no particular figure: the calls must
    // return, and with a value that is not negative.
    EXPECT_GE (computeHeight (1, column), 0);
    EXPECT_GE (computeWidth (1, both), 0);
    EXPECT_GE (computeHeight (1, textAuto), 0);
    EXPECT_GE (childrenHeight (1, column), 0);
}

} // namespace ElementMeasurementTest
