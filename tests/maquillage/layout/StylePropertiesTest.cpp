/*
 * Checks the conversion between style texts and typed property values. There are two ways in:
 * readStyleValue is strict and returns nothing for a text it refuses, while assigning a text to a
 * property is lenient and ends in a fallback, the old value or a bounded one. A large table sends
 * texts through the strict reader, prints the value and reads the print again. The other tests
 * cover assignment, colour functions, limits, equality, merging and the conversion to JUCE's own
 * types. A property carries its value and its set flag separately, and the tests look at both.
 */
#include "maquillage/layout/ColourExpression.h"
#include "maquillage/layout/LayoutBool.h"
#include "maquillage/layout/LayoutColor.h"
#include "maquillage/layout/LayoutCursor.h"
#include "maquillage/layout/LayoutFloat.h"
#include "maquillage/layout/LayoutInt.h"
#include "maquillage/layout/LayoutIntArray.h"
#include "maquillage/layout/LayoutPlacement.h"
#include "maquillage/layout/LayoutPosition.h"
#include "maquillage/layout/LayoutRelativeTo.h"
#include "maquillage/layout/LayoutRepeatType.h"
#include "maquillage/layout/LayoutString.h"
#include "maquillage/layout/LayoutStringArray.h"
#include "maquillage/layout/StyleNumbers.h"

#include <gtest/gtest.h>

#include <bit>

using namespace maquillage;

namespace StylePropertiesTest
{

/** What the strict reader makes of a text, printed; nothing when it refuses the text. */
using Reader = std::optional<juce::String> (*) (const juce::String&);

// Gives the property types one plain function signature, so a single table can hold readers for
// all of them.
template <typename Property>
std::optional<juce::String> readAndPrint (const juce::String& text)
{
    const auto property = readStyleValue<Property> (text);

    if (! property)
        return std::nullopt;

    EXPECT_TRUE (property->isSet()) << text;
    return property->toString();
}

// The kind only labels a failure. A missing printed text means that the reader must refuse the
// input, which is not the same as printing an empty text.
struct Case
{
    const char* kind;
    Reader read;
    juce::String text;
    std::optional<juce::String> printed;
};

std::vector<Case> styleValueTexts()
{
    // Without "#", eight hex digits start with alpha. After "#", three digits are doubled (f80
    // becomes ff8800), four are filled with zeros (1234 becomes 123400), and eight carry alpha
    // last, so FF0000FF is opaque red. Numbers in rgb keep their low byte: 300 is 0x12C and gives
    // 2C. Half of 255 is 127.5, which goes down to 7F. The alpha of rgba does not reach the
    // result.
    const auto colour = &readAndPrint<LayoutColor>;
    // Unit letters are case-sensitive, so "100%H" is accepted and "100%h" refused. Printing drops
    // px and the percent sign before H. Fractions and oversized numbers are refused here, although
    // assignment takes them.
    const auto position = &readAndPrint<LayoutPosition>;
    // A trailing "!" marks the flag as forced and is printed again; repeated marks collapse, so
    // "false!!" prints as "false!".
    const auto flag = &readAndPrint<LayoutBool>;
    // A unit directly after the digits is dropped, but a space before it makes the text
    // unreadable. Unlike a position, an oversized number is accepted and held at 2147483647.
    const auto integer = &readAndPrint<LayoutInt>;
    // Products and quotients of pi are understood. The result must be a finite float: 1e39 is
    // beyond the float range of about 3.4e38 and is refused like inf and nan.
    const auto decimal = &readAndPrint<LayoutFloat>;
    // A lone center stands for both axes. Names match by exact case, so "Fill" is refused.
    const auto placement = &readAndPrint<LayoutPlacement>;
    const auto relative = &readAndPrint<LayoutRelativeTo>;
    const auto repeat = &readAndPrint<LayoutRepeatType>;
    const auto cursor = &readAndPrint<LayoutCursor>;
    // Two spaces enclose an empty entry that reads as 0, while a comma followed by one space is a
    // single separator. One entry that is no number makes the whole text fail.
    const auto integers = &readAndPrint<LayoutIntArray>;
    const auto texts = &readAndPrint<LayoutStringArray>;
    const auto none = std::optional<juce::String>();
    // Expected shades come from JUCE's own colour arithmetic, so the table need not repeat its
    // rounding.
    const auto hex = [] (juce::Colour c) { return LayoutColor (c).toString(); };

    return {
        { "colour", colour, "ff222529", "FF222529" },
        { "colour", colour, "222529", "FF222529" },
        { "colour", colour, "0x80ff0000", "80FF0000" },
        { "colour", colour, "#f80", "FFFF8800" },
        { "colour", colour, "#1234", "FF123400" },
        { "colour", colour, "#FF0000FF", "FFFF0000" },
        { "colour", colour, "rgb(300,0,0)", "FF2C0000" },
        { "colour", colour, "rgb(100%, 50%, 0%)", "FFFF7F00" },
        { "colour", colour, "rgba(1, 2, 3, 0.5)", "FF010203" },
        { "colour", colour, "aliceblue", hex (juce::Colours::aliceblue) },
        { "colour", colour, "darker(ff222529, 0.6)", hex (juce::Colour (0xff222529).darker (0.6f)) },
        { "colour", colour, "brighter(darker(ff808080,1),1)", hex (juce::Colour (0xff808080).darker (1.0f).brighter (1.0f)) },
        { "colour", colour, "brighter(withHue(red,0.5),0.1)", hex (juce::Colours::red.withHue (0.5f).brighter (0.1f)) },
        { "colour", colour, "contrasting(white, 1)", "FF000000" },
        { "colour", colour, "", none },
        { "colour", colour, "notacolour", none },
        { "colour", colour, "darker(ff0000)", none },
        { "colour", colour, "darker(ff0000, nan)", none },
        { "colour", colour, "darker(ff0000, 1e999)", none },
        { "colour", colour, "darker(ff0000, 1", none },
        { "colour", colour, "#", none },
        { "colour", colour, "#12345g", none },
        { "colour", colour, "ff22252", none },
        { "colour", colour, "rgb(1,2)", none },
        { "colour", colour, "rgb(1,2,3) junk", none },
        { "colour", colour, "junk rgb(1,2,3)", none },

        { "position", position, "100%H", "100H" },
        { "position", position, "50W", "50W" },
        { "position", position, "50VW", "50VW" },
        { "position", position, "25VH", "25VH" },
        { "position", position, "-20%", "-20%" },
        { "position", position, "40px", "40" },
        { "position", position, " 40 ", "40" },
        { "position", position, "auto", "auto" },
        { "position", position, "children", "children" },
        { "position", position, "text", "text" },
        { "position", position, "", none },
        { "position", position, "100%h", none },
        { "position", position, "2.5%", none },
        { "position", position, "40pxpx", none },
        { "position", position, "99999999999999999999px", none },
        { "position", position, "wide", none },

        { "flag", flag, "true", "true" },
        { "flag", flag, "false", "false" },
        { "flag", flag, "true!", "true!" },
        { "flag", flag, "false!!", "false!" },
        { "flag", flag, "", none },

        { "integer", integer, "2px", "2" },
        { "integer", integer, "3%", "3" },
        { "integer", integer, "-7", "-7" },
        { "integer", integer, "99999999999", "2147483647" },
        { "integer", integer, "solid", none },
        { "integer", integer, "2 px", none },

        { "decimal", decimal, "0.25", "0.25" },
        { "decimal", decimal, "-3", "-3" },
        { "decimal", decimal, "pi", "3.1415927" },
        { "decimal", decimal, "3*pi/2", "4.712389" },
        { "decimal", decimal, "spin", none },
        { "decimal", decimal, "nan", none },
        { "decimal", decimal, "inf", none },
        { "decimal", decimal, "1e39", none },
        { "decimal", decimal, "0.5x", none },

        { "placement", placement, "center", "center center" },
        { "placement", placement, "right bottom", "right bottom" },
        { "placement", placement, "fill", "fill" },
        { "placement", placement, "middle", none },
        { "placement", placement, "Fill", none },

        { "relative", relative, "center", "center" },
        { "relative", relative, "absolute", "absolute" },
        { "relative", relative, "middle", none },

        { "repeat", repeat, "repeat-x", "repeat-x" },
        { "repeat", repeat, "sliced-y", "sliced-y" },
        { "repeat", repeat, "tile", none },

        { "cursor", cursor, "PointingHandCursor", "PointingHandCursor" },
        { "cursor", cursor, "images/hand.png", "images/hand.png" },
        { "cursor", cursor, "", none },

        { "integers", integers, "1  2", "1, 0, 2" },
        { "integers", integers, "1, 0, 2", "1, 0, 2" },
        { "integers", integers, "", "" },
        { "integers", integers, "1 x", none },

        { "texts", texts, "a,,b", "a,,b" },
        { "texts", texts, " a , b", " a , b" },
        { "texts", texts, "", "" },
    };
}

TEST (StyleProperties, TextsAreReadPrintedAndReadBackOrRefused)
{
    for (const auto& c : styleValueTexts())
    {
        SCOPED_TRACE (juce::String (c.kind) + " \"" + c.text + "\"");
        const auto printed = c.read (c.text);
        EXPECT_EQ (printed, c.printed);

        // A print may differ from the input, as 222529 prints as FF222529, but it must be stable:
        // reading it and printing again gives the same text.
        if (printed)
        {
            EXPECT_EQ (c.read (*printed), printed) << "the printed text reads back as the same value";
        }
    }
}

TEST (StyleProperties, TextsNoKindUnderstandsStillSetTheirFixedFallback)
{
    // Starting from black shows that an unreadable text replaces the old colour with white and
    // does not leave it alone.
    LayoutColor colour (juce::Colours::black);
    colour = "notacolour";
    EXPECT_TRUE (colour.isSet());
    EXPECT_EQ (colour.toString(), "FFFFFFFF");
    colour = "";
    EXPECT_EQ (colour.toString(), "FFFFFFFF");

    LayoutPlacement placement (3);
    placement = "middle";
    EXPECT_TRUE (placement.isSet());
    EXPECT_EQ (placement.getValue(), 3);

    // Repeat types and integers fall back to 0, not to the value they held before.
    LayoutRepeatType repeat (2);
    repeat = "tile";
    EXPECT_EQ (repeat.getValue(), 0);

    LayoutInt integer (5);
    integer = "solid";
    EXPECT_TRUE (integer.isSet());
    EXPECT_EQ (integer.getValue(), 0);

    // A decimal behaves differently: a text that yields no finite number leaves the old 1.5 in
    // place.
    LayoutFloat decimal (1.5f);
    for (auto text : { "spin", "nan", "1e999", "-inf" })
    {
        decimal = text;
        EXPECT_EQ (decimal.getValue(), 1.5f) << text;
        EXPECT_TRUE (decimal.isSet());
    }

    // The leading digits survive an unreadable rest: "100%h" becomes 100 pixels and "2.5%" becomes
    // 2 percent.
    LayoutPosition position;
    position = "100%h";
    EXPECT_TRUE (position.isAbsolute());
    EXPECT_EQ (position.getValue(), 100);
    position = "2.5%";
    EXPECT_EQ (position.getUnit(), LayoutPosition::percent);
    EXPECT_EQ (position.getValue(), 2);
}

TEST (StyleProperties, ColourFunctionsWithoutAmountReadItFromTheColourText)
{
    // With no second argument, the amount is the number at the start of the colour text. "ff0000"
    // starts with no digit and gives 0, so red stays as it is, while "80ff0000" gives 80. The
    // strict reader refuses the first of these texts.
    EXPECT_EQ (parseColourExpression ("darker(ff0000)"), juce::Colours::red);
    EXPECT_EQ (parseColourExpression ("darker(80ff0000)"), juce::Colour (0x80ff0000).darker (80.0f));
}

TEST (StyleProperties, ColourAmountsOutsideTheirRangeAreBounded)
{
    // A negative darkening divides by zero or less in the toolkit's colour arithmetic.
    EXPECT_EQ (parseColourExpression ("darker(ff808080, -1)"), juce::Colour (0xff808080));
    // Negative and nan amounts act as 0 and leave the grey unchanged.
    EXPECT_EQ (parseColourExpression ("brighter(ff808080, -5)"), juce::Colour (0xff808080));
    EXPECT_EQ (parseColourExpression ("darker(ff808080, nan)"), juce::Colour (0xff808080));
    EXPECT_EQ (parseColourExpression ("contrasting(white, 7)"), juce::Colours::black);
    EXPECT_EQ (parseColourExpression ("withHue(red, 1e30)").getAlpha(), 255);
}

TEST (StyleProperties, HugeRepeatsAndSizesAreBounded)
{
    // A text nested 20000 deep is given up as a whole and becomes white, like an unreadable
    // colour; the grey inside does not come through.
    const auto nested = juce::String::repeatedString ("darker(", 20000) + "ff808080"
                      + juce::String::repeatedString (", 0.1)", 20000);

    EXPECT_EQ (parseColourExpression (nested), juce::Colours::white);
    EXPECT_FALSE (readStyleValue<LayoutColor> (nested));

    LayoutIntArray integers;
    // Assignment cuts the 100000 numbers to maxStyleRepeats entries, while the strict reader
    // refuses the text and returns no shortened list.
    integers = juce::String::repeatedString ("7 ", 100000);
    EXPECT_EQ (integers.size(), maxStyleRepeats);
    EXPECT_FALSE (readStyleValue<LayoutIntArray> (juce::String::repeatedString ("7 ", 100000)));

    LayoutStringArray texts;
    texts = juce::String::repeatedString (",", 100000);
    EXPECT_EQ (texts.getValue().size(), maxStyleRepeats);

    // Positions are held within maxStyleMagnitude on both sides of zero, whereas a plain integer
    // runs to the limit of int.
    LayoutPosition position ("99999999999999999999999999%");
    EXPECT_EQ (position.getValue(), maxStyleMagnitude);
    position = "-99999999999999999999999999VW";
    EXPECT_EQ (position.getValue(), -maxStyleMagnitude);

    LayoutInt integer;
    integer = "-99999999999999999999";
    EXPECT_EQ (integer.getValue(), std::numeric_limits<int>::min());

    // A percentage first part makes every part a percentage: -1 % is -3 before the low byte is taken.
    EXPECT_EQ (parseColourExpression ("rgb(1e308%, 99999999999999999999, -1)"), juce::Colour (0xff0000fd));
    // Without a percentage the low byte is taken directly: -1 gives ff and 256 gives 00.
    EXPECT_EQ (parseColourExpression ("rgb(99999999999999999999, -1, 256)"), juce::Colour (0xffffff00));
}

TEST (StyleProperties, EqualityComparesTheValueOnly)
{
    // The unit, the forced mark and a cursor's image path take no part in ==. Code that has to
    // notice a change from 50% to 50px must compare the units as well.
    EXPECT_EQ (LayoutPosition ("50%"), LayoutPosition ("50px"));
    EXPECT_NE (LayoutPosition ("50%"), LayoutPosition ("51%"));

    LayoutBool forced, plain;
    forced = "true!";
    plain = "true";
    EXPECT_EQ (forced, plain);

    LayoutCursor image, standard;
    image = "hand.png";
    EXPECT_EQ (image, standard);

    LayoutColor set;
    set = "red";
    EXPECT_EQ (set, LayoutColor (juce::Colours::red));
    EXPECT_NE (set, LayoutColor (juce::Colours::red.withAlpha (0.5f)));

    // The length counts, even though reading past the end of the shorter list would also give 0.
    LayoutIntArray shorter, longer;
    shorter = "1 2";
    longer = "1 2 0";
    EXPECT_NE (shorter, longer);
}

TEST (StyleProperties, PositionsReadTheirUnits)
{
    struct Row { const char* text; int unit; bool relativeToHeight; int value; };
    // H and W share one unit, and only relativeToHeight tells them apart. "auto" is stored as a
    // percentage with a reserved value, while children and text have units of their own.
    // Everything but pixels counts as relative.
    const Row rows[] = { { "100%H", LayoutPosition::ownOtherSide, true, 100 },
                         { "100W", LayoutPosition::ownOtherSide, false, 100 },
                         { "50VW", LayoutPosition::viewportWidth, false, 50 },
                         { "50VH", LayoutPosition::viewportHeight, false, 50 },
                         { "-20%", LayoutPosition::percent, false, -20 },
                         { "auto", LayoutPosition::percent, false, LayoutPosition::autoValue },
                         { "children", LayoutPosition::children, false, LayoutPosition::childrenValue },
                         { "text", LayoutPosition::text, false, LayoutPosition::textValue },
                         { "40px", LayoutPosition::pixels, false, 40 } };

    for (const auto& row : rows)
    {
        const LayoutPosition position (row.text);
        EXPECT_EQ (position.getUnit(), row.unit) << row.text;
        EXPECT_EQ (position.getRelativeToHeight(), row.relativeToHeight) << row.text;
        EXPECT_EQ (position.getValue(), row.value) << row.text;
        EXPECT_EQ (position.isRelative(), row.unit != LayoutPosition::pixels) << row.text;
        EXPECT_TRUE (position.isSet());
    }

    EXPECT_TRUE (LayoutPosition ("auto").isAuto());

    LayoutPosition unset;
    EXPECT_FALSE (unset.isSet());
    EXPECT_EQ (unset.getStamp(), -1);
    unset = "";
    EXPECT_FALSE (unset.isSet());

    // Clearing the flag keeps the value, and stamping does not set the flag again.
    LayoutPosition stamped ("5");
    stamped.setIsSet (false);
    stamped.setStamp (12);
    EXPECT_FALSE (stamped.isSet());
    EXPECT_EQ (stamped.getValue(), 5);
}

TEST (StyleProperties, PlacementsConvertToTheToolkitsFlags)
{
    struct Row { int value; const char* text; int justification; int rectanglePlacement; };
    // The value is 3 times the horizontal part (left 0, right 1, center 2) plus the vertical part
    // (top 0, center 1, bottom 2), so right bottom is 3 * 1 + 2 = 5. Its justification has one bit
    // per axis, 2 + 16 = 18, and the rectangle placement adds JUCE's doNotResize, 768 + 18 = 786.
    // The fill value stretches by its own flag, 128, and "none" converts like left top.
    const Row rows[] = { { 0, "left top", 9, 777 },        { 1, "left center", 33, 801 },
                         { 2, "left bottom", 17, 785 },    { 3, "right top", 10, 778 },
                         { 4, "right center", 34, 802 },   { 5, "right bottom", 18, 786 },
                         { 6, "center top", 12, 780 },     { 7, "center center", 36, 804 },
                         { 8, "center bottom", 20, 788 },  { 9, "fill", 36, 128 },
                         { 10, "none", 9, 777 },           { -1, "none", 9, 777 } };

    for (const auto& row : rows)
    {
        const LayoutPlacement placement (row.value);
        EXPECT_EQ (placement.toString(), row.text);
        EXPECT_EQ (placement.toJustification(), row.justification) << row.text;
        EXPECT_EQ (placement.toRectanglePlacement(), row.rectanglePlacement) << row.text;
    }

    EXPECT_EQ (LayoutRelativeTo (6).toString(), "nothing");
    EXPECT_EQ (LayoutRepeatType (6).toString(), "no-repeat");
}

TEST (StyleProperties, FlagsMergeWithoutLosingAForcedValue)
{
    // A forced flag gives way only to another forced one: "false!" holds against "true" but is
    // replaced by "true!".
    LayoutBool forcedFalse, unforcedTrue, target;
    forcedFalse = "false!";
    unforcedTrue = "true";

    target.mergeFrom (forcedFalse);
    EXPECT_TRUE (target.isForced());
    EXPECT_FALSE (target.getValue());

    target.mergeFrom (unforcedTrue);
    EXPECT_TRUE (target.isForced()) << "an unforced flag does not replace a forced one";
    EXPECT_FALSE (target.getValue());
    EXPECT_TRUE (target.isSet());

    LayoutBool forcedTrue;
    forcedTrue = "true!";
    target.mergeFrom (forcedTrue);
    EXPECT_TRUE (target.getValue());
}

TEST (StyleProperties, KeyConditionsAreReadWhenNoKeyIsDown)
{
    // These results need a keyboard with no key down: a key then reads as false and its negation
    // as true. A "!" in front negates, whereas one at the end of a literal forces it, so the flag
    // below is not forced.
    LayoutBool flag (true);
    flag = "TRUE"; // not a boolean word: a key condition
    EXPECT_FALSE (flag.getValue());
    flag = "!shift + F5";
    EXPECT_TRUE (flag.getValue());
    EXPECT_FALSE (flag.isForced());
}

TEST (StyleProperties, CursorsKeepFromParentAndFallBackToTheStandardCursor)
{
    // The mark left by FromParent stays when a standard cursor is assigned afterwards, so both can
    // be read.
    LayoutCursor cursor;
    cursor = "FromParent";
    cursor = "PointingHandCursor";
    EXPECT_TRUE (cursor.isFromParent());
    EXPECT_EQ (cursor.getValue(), juce::MouseCursor::PointingHandCursor);

    // A path replaces the text but not the standard cursor, which is used when the loader returns
    // a null image.
    cursor = "missing.png";
    EXPECT_EQ (cursor.toString(), "missing.png");
    EXPECT_EQ (cursor.getValue(), juce::MouseCursor::PointingHandCursor);

    juce::String asked;
    const auto loader = [&] (const juce::String& path) { asked = path; return juce::Image(); };
    EXPECT_EQ (cursor.getMouseCursor (loader), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    EXPECT_EQ (asked, "missing.png");

    EXPECT_EQ (LayoutCursor (0).toString(), "NormalCursor");
    EXPECT_EQ (LayoutCursor (99).toString(), "NormalCursor");
}

TEST (StyleProperties, ArraysReadAndChangeTheirElements)
{
    LayoutIntArray integers;
    integers = "1  2";
    EXPECT_EQ (integers.getValue(), juce::Array<int> ({ 1, 0, 2 }));
    // A quoted part stays together as one entry, and "3 4" is not a number, so it reads as 0.
    integers = "\"3 4\" 5";
    EXPECT_EQ (integers.getValue(), juce::Array<int> ({ 0, 5 }));

    integers = "1 2";
    integers.setIsSet (false);
    // An index past the end appends at the next place, so 1 2 becomes 1 2 9 with no gap up to
    // index 5. A negative index is ignored, and changing elements does not set the flag.
    integers.set (5, 9);
    integers.set (0, 4);
    integers.set (-1, 7);
    EXPECT_EQ (integers.getValue(), juce::Array<int> ({ 4, 2, 9 }));
    EXPECT_FALSE (integers.isSet());
    EXPECT_EQ (integers.get (3), 0);
    EXPECT_EQ (integers.get (-1), 0);

    LayoutStringArray texts;
    texts = "a,,b";
    EXPECT_EQ (texts.getValue().size(), 3);
    EXPECT_EQ (texts.get (1), "");
    EXPECT_EQ (texts.get (7), "");
}

TEST (StyleProperties, PiTextsGiveTheNearestFloats)
{
    // Comparing bits makes a float that is one step off fail. Doubling or halving pi changes only
    // the exponent, so three of the rows share the low 23 bits, 0x490fdb.
    struct Row { const char* text; std::uint32_t bits; };
    for (const auto& row : { Row { "pi", 0x40490fdb }, Row { "2*pi", 0x40c90fdb }, Row { "3*pi/2", 0x4096cbe4 },
                             Row { "pi/2", 0x3fc90fdb } })
    {
        LayoutFloat decimal;
        decimal = row.text;
        EXPECT_EQ (std::bit_cast<std::uint32_t> (decimal.getValue()), row.bits) << row.text;
    }
}

} // namespace StylePropertiesTest
