/*
 * Checks TextPainter mainly by pictures: a test paints it through paintText, draws the expected
 * result with plain juce::Graphics calls or takes a blank image, and expects no differences
 * between the two. Values with a getter, such as the shown text, the font height or the scroll
 * progress, are compared directly. The size is set on the painter before it paints or is asked,
 * because wrapping, relative font heights and scrolling depend on it. Several tests keep one
 * painter over a series of changes, so that state left by an earlier paint would show up as a
 * wrong picture.
 */
#include "maquillage/layout/TextPainter.h"
#include "PaintingTestSupport.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace TextPainterTest
{

using namespace PaintingTestSupport;

const char* const family = "Liberation Sans";   // installed for the tests, so pictures are stable

// The painter comes by reference and keeps what a paint leaves behind, such as the scrolling
// state, so a test can query it afterwards or paint again. Painter and image get the same size.
// The two flags let a test draw the icon without the text.
juce::Image paintText (TextPainter& painter, bool drawText = true, bool drawIcon = true, int width = 120, int height = 30)
{
    painter.setSize (width, height);
    return render ([&] (juce::Graphics& g) { painter.paint (g, drawText, drawIcon); }, width, height);
}

// Its default size equals that of paintText, so the results can be compared directly. Equal to
// blank means that nothing was painted.
juce::Image blank (int width = 120, int height = 30)
{
    return render ([] (juce::Graphics&) {}, width, height);
}

TEST (TextPainter, ColoursPerStateMatchPlainText)
{
    // The six colours all differ, so a state that picks the wrong entry cannot pass by accident.
    const auto style = styleOf ({ { "font-family", family }, { "font-height", "14" }, { "text-align", "left center" },
                                  { "padding-left", "4" }, { "color", "ff000000" }, { "color-over", "ff0000ff" },
                                  { "color-active", "ffff0000" }, { "color-active-over", "ff00ff00" },
                                  { "color-disabled", "ff808080" }, { "color-active-disabled", "ff804000" } });

    struct Row { bool over, active, disabled; juce::uint32 colour; };
    // Disabled wins over the mouse: over and disabled together give color-disabled, not
    // color-over. Active and disabled together have a colour of their own.
    const Row rows[] = { { false, false, false, 0xff000000 }, { true, false, false, 0xff0000ff }, { false, true, false, 0xffff0000 },
                         { true, true, false, 0xff00ff00 }, { true, false, true, 0xff808080 }, { false, true, true, 0xff804000 } };

    for (const auto& row : rows)
    {
        TextPainter painter (nullptr, style, "Play all");
        painter.setStates (row.over, row.active);
        painter.setDisabled (row.disabled);

        const auto expected = render ([&] (juce::Graphics& g)
                                      {
                                          g.setFont (juce::Font (family, 14.0f, juce::Font::plain));
                                          g.setColour (juce::Colour (row.colour));
                                          // The left padding of 4 moves the text and narrows its
                                          // area to 120 - 4 = 116. The height stays 30, in which
                                          // the line is centred.
                                          g.drawText ("Play all", 4, 0, 116, 30, juce::Justification::centredLeft, true);
                                      },
                                      120, 30);
        // The three flags are printed as digits on failure: 101 stands for over, not active,
        // disabled.
        EXPECT_EQ (differences (paintText (painter), expected, 0), 0) << row.over << row.active << row.disabled;
    }
}

TEST (TextPainter, AlignmentsAndFontsChooseTheDrawing)
{
    const juce::String longText = "one two three four five six seven";

    // Left top with a font height wraps over several lines.
    TextPainter wrapped (nullptr, styleOf ({ { "font-family", family }, { "font-height", "12" }, { "text-align", "left top" }, { "color", "ffffffff" } }), longText);
    const auto expectedWrapped = render ([&] (juce::Graphics& g)
                                         {
                                             const juce::Font font (family, 12.0f, juce::Font::plain);
                                             g.setFont (font);
                                             g.setColour (juce::Colours::white);
                                             // drawMultiLineText takes the baseline of the first
                                             // line, so the rounded ascent puts the top of the
                                             // text at 0. The line width is 61 for a picture of
                                             // 60, one pixel more than the painter's width;
                                             // linesOf below adds the same pixel.
                                             g.drawMultiLineText (longText, 0, juce::roundToInt (font.getAscent()), 61);
                                         },
                                         60, 60);
    EXPECT_EQ (differences (paintText (wrapped, true, true, 60, 60), expectedWrapped, 0), 0);

    // The lines laid out for one paint never outlive a change of text, width or font.
    const auto linesOf = [&] (const juce::String& text, float height, int width)
    {
        return render ([&] (juce::Graphics& g)
                       {
                           const juce::Font font (family, height, juce::Font::plain);
                           g.setFont (font);
                           g.setColour (juce::Colours::white);
                           g.drawMultiLineText (text, 0, juce::roundToInt (font.getAscent()), width + 1);
                       },
                       width, 60);
    };

    // From here on one thing changes per step on the same painter: the text, then the width from
    // 60 to 35, then the font height from 12 to 17. A stale layout can thus be traced to the
    // change that failed to drop it.
    wrapped.setText ("eight nine ten", false);
    EXPECT_EQ (differences (paintText (wrapped, true, true, 60, 60), linesOf ("eight nine ten", 12.0f, 60), 0), 0) << "new text";
    EXPECT_EQ (differences (paintText (wrapped, true, true, 35, 60), linesOf ("eight nine ten", 12.0f, 35), 0), 0) << "narrower";
    wrapped.applyStyle (styleOf ({ { "font-family", family }, { "font-height", "17" }, { "text-align", "left top" }, { "color", "ffffffff" } }));
    EXPECT_EQ (differences (paintText (wrapped, true, true, 35, 60), linesOf ("eight nine ten", 17.0f, 35), 0), 0) << "larger font";

    // Without a font height the text is fitted into one line.
    TextPainter fitted (nullptr, styleOf ({ { "text-align", "center center" }, { "color", "ffffffff" } }), longText);
    const auto expectedFitted = render ([&] (juce::Graphics& g)
                                        {
                                            // The fitted text starts from a font as high as the
                                            // picture, 30, and drawFittedText squeezes it into the
                                            // single line allowed.
                                            g.setFont (juce::Font (30.0f));
                                            g.setColour (juce::Colours::white);
                                            g.drawFittedText (longText, 0, 0, 120, 30, juce::Justification::centred, 1, 0.0f);
                                        },
                                        120, 30);
    EXPECT_EQ (differences (paintText (fitted), expectedFitted, 0), 0);

    // Relative heights follow the size: 50% of 30 is 15; 10W of 120 is 12.
    for (const auto& [height, expected] : { std::pair ("50%", 15.0f), std::pair ("10W", 12.0f), std::pair ("50H", 15.0f) })
    {
        TextPainter relative (nullptr, styleOf ({ { "font-height", height } }), "x");
        // The relative height is worked out from the current size, so the size has to be set
        // before asking; no paint is needed.
        relative.setSize (120, 30);
        EXPECT_FLOAT_EQ (relative.getFontHeight(), expected) << height;
    }
}

TEST (TextPainter, PlaceholdersHideTheTextUntilFilled)
{
    TextPainter painter (nullptr, styleOf ({ { "font-height", "14" }, { "color", "ffffffff" } }), "Hello {{name}}");
    EXPECT_FALSE (painter.isVisible());
    EXPECT_EQ (painter.getPlaceholderKeys(), juce::StringArray ("name"));
    EXPECT_EQ (differences (paintText (painter), blank(), 0), 0);

    juce::StringPairArray values;
    // The value holds braces, an ampersand and quotes to show that it is neither expanded again
    // nor escaped.
    values.set ("name", "{{other}} & 'quoted'");
    EXPECT_TRUE (painter.applyTemplateArguments (values));
    EXPECT_EQ (painter.getText(), "Hello {{other}} & 'quoted'");

    // A value is inserted as it is: its braces are shown (a name from outside may hold them),
    // and a later value does not reach into it.
    EXPECT_TRUE (painter.isVisible());
    values.set ("name", "Ann");
    // The text shown by now no longer contains {{name}}, yet the new value still gets in: values
    // are filled into the kept template, not into the last result. The return value tells whether
    // anything changed, so the same values a second time give false.
    EXPECT_TRUE (painter.applyTemplateArguments (values));
    EXPECT_TRUE (painter.isVisible());
    EXPECT_FALSE (painter.applyTemplateArguments (values));
    EXPECT_NE (differences (paintText (painter), blank(), 0), 0);

    // An empty text draws neither text nor icon.
    TextPainter empty (nullptr, styleOf ({ { "text-align", "center center" } }), "");
    juce::Image icon (juce::Image::ARGB, 8, 8, true);
    icon.clear (icon.getBounds(), juce::Colours::red);
    empty.setIcon (icon);
    EXPECT_EQ (differences (paintText (empty), blank(), 0), 0);
}

TEST (TextPainter, TransformsChangeOnlyTheShownText)
{
    struct Row { const char* transform; const char* shown; };
    // Only the transform 1 works by word: it raises the first letter and leaves the rest, so wORLD
    // becomes WORLD and not World. The double space survives each transform, and the unknown 9
    // behaves like 0.
    const Row rows[] = { { "0", "hello  wORLD x" }, { "1", "Hello  WORLD X" }, { "2", "HELLO  WORLD X" }, { "3", "hello  world x" }, { "9", "hello  wORLD x" } };

    for (const auto& row : rows)
    {
        TextPainter painter (nullptr, styleOf ({ { "text-transform", row.transform } }), "hello  wORLD x");
        EXPECT_EQ (painter.getDisplayText(), row.shown) << row.transform;
        EXPECT_EQ (painter.getText(), "hello  wORLD x");
    }
}

TEST (TextPainter, IconsAreSuppressedByLeftTop)
{
    juce::Image icon (juce::Image::ARGB, 8, 8, true);
    icon.clear (icon.getBounds(), juce::Colours::red);

    TextPainter beside (nullptr, styleOf ({ { "text-align", "center center" }, { "effect", "desaturate-icon" } }), "x");
    beside.setIcon (icon);
    const auto shown = paintText (beside, false, true, 40, 30);
    const auto expected = render ([&] (juce::Graphics& g)
                                  {
                                      // A juce::Image shares its pixels when copied, so
                                      // desaturating without createCopy would turn the icon itself
                                      // grey, and it is used again below.
                                      auto grey = icon.createCopy();
                                      grey.desaturate();
                                      // With onlyReduceInSize the 8 by 8 icon is not enlarged: it
                                      // sits centred at (16, 11) in the 40 by 30 picture.
                                      g.drawImageWithin (grey, 0, 0, 40, 30, juce::RectanglePlacement (juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize), false);
                                  });
    EXPECT_EQ (differences (shown, expected, 0), 0);

    TextPainter leftTop (nullptr, styleOf ({ { "text-align", "left top" } }), "x");
    leftTop.setIcon (icon);
    EXPECT_EQ (differences (paintText (leftTop, false, true, 40, 30), blank (40, 30), 0), 0);
}

TEST (TextPainter, WideTextsScrollAfterADelay)
{
    const auto style = styleOf ({ { "font-family", family }, { "font-height", "14" }, { "text-align", "left center" }, { "text-elipsis", "2" } });
    TextPainter painter (nullptr, style, "A text far too wide to fit into this small widget");
    // Whether the text scrolls is found out while painting, so the paint has to come before
    // isScrolling and getTextWidth.
    paintText (painter, true, true, 50, 20);
    ASSERT_TRUE (painter.isScrolling());

    // Not moving during the first 1500 ms, then 40 pixels a second over the picture's width.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    EXPECT_DOUBLE_EQ (painter.getScrollProgress (start), 0.0);
    // One round covers the text, or the widget's 50 pixels if the text is narrower, plus a gap of
    // 20.
    const auto shownWidth = (double) juce::jmax (50, painter.getTextWidth()) + 20.0;
    // One second after the delay the text has moved 40 pixels, given as a fraction of the round.
    // The tolerance absorbs the time between the paint and the reading of start.
    EXPECT_NEAR (painter.getScrollProgress (start + 1500.0 + 1000.0), 40.0 / shownWidth, 0.01);
    // After a full round the progress starts again from 0 without a second delay. With a text of
    // 300 pixels a round is 320 pixels or 8 seconds, and half a second later the progress is 20 /
    // 320 = 0.0625.
    EXPECT_NEAR (painter.getScrollProgress (start + 1500.0 + shownWidth / 40.0 * 1000.0 + 500.0), 20.0 / shownWidth, 0.01);

    TextPainter fits (nullptr, style, "Fits");
    paintText (fits, true, true, 120, 20);
    EXPECT_FALSE (fits.isScrolling());

    // A hostile length still gives a bounded picture, and painting ends.
    TextPainter huge (nullptr, style, juce::String::repeatedString ("W", 200000));
    paintText (huge, true, true, 50, 20);
    EXPECT_TRUE (huge.isScrolling());
}

} // namespace TextPainterTest
