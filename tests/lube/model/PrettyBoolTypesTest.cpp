/*
 * Checks two ways to show a boolean: one draws a check box, the other offers a yes or no
 * selection. The drawing tests render into a transparent image and probe single pixels at the
 * edges of the box. The remaining tests compare measured sizes, text forms and the pairing of each
 * type with its own editor.
 */
#include "lube/model/PrettyBoolSelectorType.h"
#include "lube/model/PrettyBoolType.h"
#include "lube/ui/Extent.h"
#include "lube/ui/PrettyBoolSelectorEditor.h"
#include "lube/ui/PrettyBoolTypeEditor.h"
#include "lube/ui/Style.h"

#include <gtest/gtest.h>

namespace pretty_bool_types_test
{

using lube::ValueData;

ValueData boolData (bool state)
{
    ValueData data;
    data.set<bool> (state);
    return data;
}

// Draws the value into a cleared image 40 pixels wide, so an alpha of 0 later means that the pixel
// was never painted. The whole image serves as both rectangles passed to present.
juce::Image presented (bool state, int height)
{
    juce::Image image (juce::Image::ARGB, 40, height, true);
    juce::Graphics g (image);
    const juce::Rectangle<int> area (0, 0, 40, height);
    lube::PrettyBoolType::getInstance().present (boolData (state), g, area, area, lube::Style());
    return image;
}

TEST (PrettyBoolType, DrawsACheckBoxFilledWhenTrue)
{
    struct Case
    {
        int height, side, innerSide;
    };

    // The sides fit a box 4 pixels lower than the area but at most 20, with an inner square 8
    // smaller. Height 14 gives 10 and 2, while heights 30 and 100 both reach the limit and give 20
    // and 12.
    const Case cases[] = {
        { 30, 20, 12 },
        { 14, 10, 2 },
        { 100, 20, 12 },
    };

    const auto outline = juce::Colour (0x22ffffff);
    const auto fill = juce::Colour (230, 230, 230);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.height);
        // The box is centred vertically: height 30 with side 20 puts its top at 5, and height 14
        // with side 10 puts it at 2.
        const auto top = (c.height - c.side) / 2;

        for (const auto state : { false, true })
        {
            const auto image = presented (state, c.height);
            // The box starts at x = 4. With side 20 its last column is 23, so columns 3 and 24
            // must stay clear.
            EXPECT_EQ (image.getPixelAt (4, top), outline);
            EXPECT_EQ (image.getPixelAt (4 + c.side - 1, top + c.side - 1), outline);
            EXPECT_EQ (image.getPixelAt (4 + c.side, top).getAlpha(), 0);
            EXPECT_EQ (image.getPixelAt (3, top).getAlpha(), 0);
            // Column 7 belongs to the gap between the outline and the inner square, which starts
            // at 8, so it stays clear in both states.
            EXPECT_EQ (image.getPixelAt (7, top + 4).getAlpha(), 0);

            // The inner square, only when true.
            EXPECT_EQ (image.getPixelAt (8, top + 4), state ? fill : juce::Colour());
            EXPECT_EQ (image.getPixelAt (8 + c.innerSide - 1, top + 4 + c.innerSide - 1), state ? fill : juce::Colour());
            EXPECT_EQ (image.getPixelAt (8 + c.innerSide, top + 4).getAlpha(), 0);
        }
    }
}

TEST (PrettyBoolType, DrawsNothingInAnAreaTooLowForABox)
{
    // Tested with true, so that a stray fill would show as well as a stray outline.
    for (const auto height : { 1, 4 })
    {
        const auto image = presented (true, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 40; ++x)
                EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << height;
    }
}

TEST (PrettyBoolType, MeasuresItsTextForm)
{
    const lube::Style style;

    for (const auto state : { false, true })
    {
        lube::Extent measured, expected;
        lube::PrettyBoolType::getInstance().measure (boolData (state), measured, style);
        // The size comes from the words, not from the check box that present draws.
        style.measureText (state ? "true" : "false", expected);
        EXPECT_EQ (measured, expected);
    }
}

TEST (PrettyBoolTypes, CapabilitiesBesideThoseOfBooleans)
{
    const auto& pretty = lube::PrettyBoolType::getInstance();
    const auto& selector = lube::PrettyBoolSelectorType::getInstance();
    const auto yes = boolData (true), no = boolData (false);

    EXPECT_TRUE (pretty.isPresentable());
    EXPECT_FALSE (selector.isPresentable());
    EXPECT_EQ (pretty.createViewer (yes), nullptr);
    EXPECT_EQ (pretty.prettyPrint (yes), "true");
    // The selector's printed words go through translation, so the expected text does too. Its
    // toText below stays the plain "true".
    EXPECT_EQ (selector.prettyPrint (yes), juce::translate ("Yes"));
    EXPECT_EQ (selector.prettyPrint (no), juce::translate ("No"));
    EXPECT_EQ (pretty.toText (no), "false");
    EXPECT_EQ (selector.toText (yes), "true");
    EXPECT_TRUE (pretty.isLogic());
    EXPECT_TRUE (selector.isLogic());

    // The caller owns the editor that createEditor returns.
    std::unique_ptr<lube::ValueEditor> prettyEditor (pretty.createEditor());
    std::unique_ptr<lube::ValueEditor> selectorEditor (selector.createEditor());
    EXPECT_NE (dynamic_cast<lube::PrettyBoolType::Editor*> (prettyEditor.get()), nullptr);
    EXPECT_NE (dynamic_cast<lube::PrettyBoolSelectorEditor*> (selectorEditor.get()), nullptr);
    // Each type recognises its own editor and turns down the other's, although both edit a
    // boolean.
    EXPECT_TRUE (pretty.isEditorOf (yes, prettyEditor.get()));
    EXPECT_FALSE (pretty.isEditorOf (yes, selectorEditor.get()));
    EXPECT_TRUE (selector.isEditorOf (yes, selectorEditor.get()));
    EXPECT_FALSE (selector.isEditorOf (yes, prettyEditor.get()));
}

} // namespace pretty_bool_types_test
