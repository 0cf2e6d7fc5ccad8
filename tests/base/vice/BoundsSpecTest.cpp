/*
 * Tests a text form for component bounds: four words for x, y, width and height, each a number
 * with optional mode letters, which computeBounds() turns into a rectangle relative to a parent. A
 * table checks parsing, evaluation and printing together. The later tests go the other way, from a
 * known rectangle back to the numbers, through setFromBounds(), setModes() and setFromComponent(),
 * and evaluate or print the result to compare it.
 */
#include "base/vice/BoundsSpec.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bounds_spec_test
{

using Spec = vice::BoundsSpec;

struct Evaluation
{
    const char* text;
    juce::Rectangle<int> parent, expected;
    const char* printed; // the text form read back
};

// In the first row the parent is 200 by 100. The width is 20% of 200 = 40 and the height 100 - 10
// = 90. "R" measures from the right edge and "r" places the right side there, so x = 200 - 10 - 40
// = 150.
const Evaluation evaluations[] = {
    { "10Rr 5 20% 10M", { 0, 0, 200, 100 }, { 150, 5, 40, 90 }, "10Rr 5 20% 10M" },
    { "50%c 0 540 590", { 0, 0, 1000, 800 }, { 230, 0, 540, 590 }, "50%c 0 540 590" },
    { "50%c 50%c 600 0M", { 0, 0, 1000, 800 }, { 200, 0, 600, 800 }, "50%c 50%c 600 0M" },
    { "25%R 0 10 10", { 0, 0, 200, 100 }, { 50, 0, 10, 10 }, "25% 0 10 10" },  // "R" ignored with "%"
    { "-5Cc 3C 11 10", { 10, 20, 101, 60 }, { 50, 53, 11, 10 }, "-5Cc 3C 11 10" }, // 10 + 50 - 5 - 5.5 ties to 50
    { "Rr R 10 10", { 0, 0, 200, 100 }, { 190, 100, 10, 10 }, "0Rr 0R 10 10" },   // number left out: 0
    { "2.5 1e1 33.333% 150M", { 0, 0, 100, 100 }, { 2, 10, 33, 0 }, "2.5 10 33.333% 150M" }, // 2.5 ties to 2
    { "", { 0, 0, 100, 100 }, { 0, 0, 0, 0 }, "0 0 0 0" },
    { "  1\t2\n3\r\n4  ", { 0, 0, 100, 100 }, { 1, 2, 3, 4 }, "1 2 3 4" },
    { "10 20", { 0, 0, 100, 100 }, { 10, 20, 0, 0 }, "10 20 0 0" },
    { "+0.125% -0 1e-2% .5M", { 0, 0, 800, 100 }, { 1, 0, 0, 100 }, "0.125% 0 0.01% 0.5M" },
};

class BoundsSpecEvaluation : public testing::TestWithParam<Evaluation> {};

TEST_P (BoundsSpecEvaluation, EvaluatesAndPrints)
{
    const auto& c = GetParam();
    const auto spec = Spec::parse (c.text);
    // Must stop here on failure, as the lines below dereference the optional.
    ASSERT_TRUE (spec.has_value()) << c.text;
    EXPECT_EQ (spec->computeBounds (c.parent), c.expected) << c.text;
    EXPECT_EQ (spec->toString(), juce::String (c.printed));
    EXPECT_EQ (Spec::parse (spec->toString()), spec) << "the text form reads back as the same bounds";
}

// Named by index because the texts hold spaces and signs that test names may not contain.
INSTANTIATE_TEST_SUITE_P (Cases, BoundsSpecEvaluation, testing::ValuesIn (evaluations),
                          [] (const auto& info) { return std::to_string (info.index); });

TEST (BoundsSpec, ModesOfParsedWords)
{
    const Spec spec ("25%R 10Cc 20% 10M");
    EXPECT_EQ (spec.getXReference(), Spec::fractionFromStart);
    EXPECT_EQ (spec.getXAnchor(), Spec::anchorStart);
    // An axis mode is the reference and the anchor joined by a bitwise or; getXReference() and
    // getXAnchor() return the two parts separately.
    EXPECT_EQ (spec.getYMode(), Spec::fromCentre | Spec::anchorCentre);
    EXPECT_EQ (spec.getWMode(), Spec::fractionOfParent);
    EXPECT_EQ (spec.getHMode(), Spec::parentMinus);

    const Spec defaults;
    EXPECT_EQ (defaults.getXMode(), 9);
    EXPECT_EQ (defaults.getYMode(), 9);
    EXPECT_EQ (defaults.getWMode(), Spec::pixels);
    EXPECT_EQ (defaults.toString(), "0 0 0 0");
}

TEST (BoundsSpec, RejectsTextsThatAreNotBounds)
{
    // The faults include a fifth word, unknown or misplaced letters, missing digits, numbers that
    // are not finite or do not fit a double, and foreign characters. 10000001 is refused while the
    // next test uses 10000000, so the limit lies between them.
    for (auto* text : { "1 2 3 4 5", "10px 0 0 0", "1r0 0 0 0", "0 0 10R 0", "0 0 5c 0", "- 0 0 0", "0 0 1e 0",
                        "inf 0 0 0", "nan 0 0 0", "0x10 0 0 0", "1e400 0 0 0", "0 0 0 1e-400", "0 0 10000001 0",
                        "0 0 \xc3\xa9 0", "1,5 0 0 0", "++1 0 0 0", "50%c 50%c 600\x8d 0M" })
    {
        EXPECT_FALSE (Spec::parse (juce::String::fromUTF8 (text)).has_value()) << text;
        EXPECT_EQ (Spec (juce::String::fromUTF8 (text)), Spec()) << "the constructor falls back to the default";
    }
}

TEST (BoundsSpec, HugeValuesGiveBoundedRectangles)
{
    // Measured from the right edge, x would be the parent's width plus 10000000, which is past the
    // largest int, so the result has to be limited.
    const Spec spec ("-10000000R 10000000% 10000000% 10000000");
    const auto bounds = spec.computeBounds ({ 0, 0, std::numeric_limits<int>::max(), 1000 });
    EXPECT_GT (bounds.getX(), 0);
    EXPECT_GT (bounds.getWidth(), 0);
    // Added in 64 bits, since an int sum could itself overflow and hide a bad result.
    EXPECT_LE ((juce::int64) bounds.getX() + bounds.getWidth(), (juce::int64) std::numeric_limits<int>::max())
        << "the right edge fits an int";
}

TEST (BoundsSpec, EqualityNeedsEqualNumbersAndModes)
{
    EXPECT_EQ (Spec ("1 2 3 4"), Spec ("1.0 2 3 4"));
    EXPECT_NE (Spec ("1 2 3 4"), Spec ("1R 2 3 4"));
    EXPECT_NE (Spec ("1 2 3 4"), Spec ("1 2 3 5"));

    Spec notANumber;
    // Parsing refuses "nan", so the value is set directly. NaN never equals itself, and so neither
    // does the spec.
    notANumber.setFromValues (std::nan (""), 0, 0, 0, { 0, 0, 100, 100 });
    EXPECT_NE (notANumber, notANumber);
    EXPECT_EQ (notANumber.computeBounds ({ 0, 0, 100, 100 }).getX(), 0) << "not a number places at 0";
}

TEST (BoundsSpec, SetFromBoundsReproducesTheRectangleInEveryMode)
{
    const juce::Rectangle<int> parent (10, 20, 640, 480), target (100, 50, 200, 120);

    // Only the modes matter here, because setFromBounds() replaces the zeros. With "Rr", x becomes
    // the gap between the right edges: (10 + 640) - (100 + 200) = 350.
    for (auto* text : { "0 0 0 0", "0Rr 0Cc 0% 0M", "0%c 0%r 0% 0%", "0Cr 0R 0M 0", "0c 0r 0 0M" })
    {
        Spec spec (text);
        spec.setFromBounds (target, parent);
        EXPECT_EQ (spec.computeBounds (parent), target) << text << " -> " << spec.toString();
    }
}

TEST (BoundsSpec, SetFromBoundsKeepsFractionsForAnEmptyParent)
{
    Spec spec ("50%c 0 20% 10");
    // A share of a zero-sized parent cannot be worked out, so 50% and 20% stay while the plain
    // numbers become 6 and 8.
    spec.setFromBounds ({ 5, 6, 7, 8 }, {});
    EXPECT_EQ (spec.toString(), "50%c 6 20% 8");
}

TEST (BoundsSpec, SetModesKeepsThePlaceOfChangedAxes)
{
    const juce::Rectangle<int> parent (0, 0, 400, 300);
    Spec spec ("30 40 100 50");
    spec.setModes (Spec::anchorEnd, Spec::fromEnd, Spec::anchorCentre, Spec::fractionFromStart,
                   Spec::parentMinus, Spec::fractionOfParent, parent);

    EXPECT_EQ (spec.getXMode(), Spec::anchorEnd | Spec::fromEnd);
    EXPECT_EQ (spec.getHMode(), Spec::fractionOfParent);
    EXPECT_EQ (spec.computeBounds (parent), juce::Rectangle<int> (30, 40, 100, 50));
    // x is 400 - (30 + 100) = 270 from the right, y has its centre at (40 + 25) / 300 = 21.667%,
    // the width is 400 - 300 = 100, and the height is 50 / 300 = 16.667%.
    EXPECT_EQ (spec.toString(), "270Rr 21.667%c 300M 16.667%");

    spec.setModes (Spec::anchorEnd, Spec::fromEnd, Spec::anchorCentre, Spec::fractionFromStart,
                   Spec::parentMinus, Spec::fractionOfParent, { 0, 0, 10, 10 });
    EXPECT_EQ (spec.toString(), "270Rr 21.667%c 300M 16.667%") << "unchanged modes leave the numbers alone";
}

TEST (BoundsSpec, AppliesToAndReadsFromComponents)
{
    juce::Component parent, child, loose;
    parent.setSize (300, 200);
    parent.addChildComponent (child);

    Spec ("10R 50%c 30% 20M").applyTo (child);
    // The width is 30% of 300 = 90 and the height 200 - 20 = 180, so centring on y = 100 puts the
    // top at 100 - 90 = 10.
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (290, 10, 90, 180));

    child.setBounds (40, 50, 60, 70);
    Spec spec ("0% 0R 0% 0M");
    spec.setFromComponent (child);
    EXPECT_EQ (spec.computeBounds ({ 0, 0, 300, 200 }), child.getBounds());

    // Has no parent to measure against; with the default modes the numbers are simply its bounds.
    loose.setBounds (1, 2, 3, 4);
    Spec absolute;
    absolute.setFromComponent (loose);
    EXPECT_EQ (absolute.toString(), "1 2 3 4");
}

} // namespace bounds_spec_test
