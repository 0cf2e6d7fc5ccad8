/*
 * Paints two drawing widgets into pictures, reads single pixels and compares the whole look with
 * reference pictures. Canvas feeds a StylableCanvasComponent through a DataSource whose items come
 * from command(), while Circles hands its values straight to a StylableConcentricCirclesComponent.
 * Both build their widget from a board text and a widget text passed to load(). The data source
 * has to be registered before load() runs, and it has to outlive the widget that reads it.
 */
#include "maquillage/scripting/DataSource.h"
#include "maquillage/scripting/DataSourceRegistry.h"
#include "maquillage/widgets/StylableCanvasComponent.h"
#include "maquillage/widgets/StylableConcentricCirclesComponent.h"
#include "tests/maquillage/widgets/DisplayWidgetFixture.h"

using namespace maquillage;
using display_widget_fixture::DisplayWidgetFixture;

namespace
{

// Packs a drawing name, four numbers as text and an ARGB hex text into one item for the canvas.
// Nothing is checked here, so tests can pass unknown names and unreadable colours.
juce::PropertySet command (const char* name, const char* bounds, const char* colour)
{
    juce::PropertySet item;
    item.setValue ("default", name);
    item.setValue ("bounds", bounds);
    item.setValue ("colour", colour);
    return item;
}

class Canvas : public DisplayWidgetFixture
{
protected:
    Canvas() { DataSourceRegistry::getInstance().registerDataSource (&shapes, false); }
    // The layout goes first, because its canvas still uses shapes; then the registry drops its
    // pointer, and then the member itself is destroyed. The base destructor would be too late for
    // this, since shapes is gone by the time it runs.
    ~Canvas() override
    {
        LayoutManager::deleteInstance();
        DataSourceRegistry::getInstance().unregisterDataSource (&shapes);
    }

    StylableCanvasComponent& canvas()
    {
        load ("<board width='40' height='30' xPositionning='left' yPositionning='top'/>",
              "<canvas id='board' class='board' dataSource='data://test/shapes'/>");
        return *widget<StylableCanvasComponent> ("board");
    }

    DataSource shapes { "data://test/shapes", 0, 0 };
};

TEST_F (Canvas, ReadsBoundsAtEverySeparator)
{
    // Comma and blank each end a number, so "10, 20, 30, 40" has an empty piece after each comma
    // that reads as 0, and the four places are full after 10, 0, 20, 0. Blanks before the first
    // number are skipped, missing numbers stay 0 and extra ones are dropped. In the last case tab
    // and newline enclose an empty piece, which takes the fourth place before the 7 is reached.
    const struct
    {
        const char* text;
        std::array<int, 4> numbers;
    } cases[] = {
        { "10,20,30,40", { 10, 20, 30, 40 } },
        { "  10 20 30 40", { 10, 20, 30, 40 } },
        { "10, 20, 30, 40", { 10, 0, 20, 0 } },
        { "1;2", { 1, 2, 0, 0 } },
        { "", { 0, 0, 0, 0 } },
        { "1,2,3,4,5,6", { 1, 2, 3, 4 } },
        { "x,99999999999999999999,-3\t\n7", { 0, 0, -3, 0 } },
    };

    for (const auto& c : cases)
    {
        const auto numbers = StylableCanvasComponent::parseBounds (c.text);
        EXPECT_EQ (numbers[0], c.numbers[0]) << c.text;
        EXPECT_EQ (numbers[2], c.numbers[2]) << c.text;
        EXPECT_EQ (numbers[3], c.numbers[3]) << c.text;
    }
}

TEST_F (Canvas, DrawsItsSourcesCommandsOnBlack)
{
    auto& board = canvas();
    EXPECT_EQ (snapshot (board).getPixelAt (20, 15), juce::Colour (juce::Colours::black)) << "an empty source is a black area";

    shapes.addItem (command ("fillRect", "0;0;10;10", "ffff0000"), false);
    shapes.addItem (command ("fillEllipse", "20,10,20,20", "ff00ff00"), false);
    shapes.addItem (command ("drawVerticalLine", "15,0,0,30", "ff0000ff"), false);
    // Runs from y 20 to y 10, so (17, 15) would turn white if the two ends were put in order
    // first.
    shapes.addItem (command ("drawVerticalLine", "17,20,0,10", "ffffffff"), false);
    // An unknown name with bounds over the whole board: were it drawn, white would cover the
    // shapes added before it.
    shapes.addItem (command ("explode", "0,0,40,30", "ffffffff"), false);
    // The last item is the one added with true, and the posted messages run before the picture is
    // taken. Its rectangle covers (35, 2), which has to stay black.
    shapes.addItem (command ("fillRect", "30,0,10,5", "not a colour"), true);
    test_support::runPostedMessages();

    const auto picture = snapshot (board);
    EXPECT_EQ (picture.getPixelAt (5, 5), juce::Colour (juce::Colours::red));
    EXPECT_EQ (picture.getPixelAt (30, 20), juce::Colour (juce::Colours::lime));
    EXPECT_EQ (picture.getPixelAt (15, 25), juce::Colour (juce::Colours::blue));
    EXPECT_EQ (picture.getPixelAt (17, 15), juce::Colour (juce::Colours::black)) << "a vertical line going up draws nothing";
    EXPECT_EQ (picture.getPixelAt (35, 2), juce::Colour (juce::Colours::black));
    expectLooksLike (picture, "canvas-shapes");
}

class Circles : public DisplayWidgetFixture
{
protected:
    // extra follows the fixed parameters, so a test can name one of them a second time.
    // circleColor3 is not set, which leaves the third value without a colour.
    StylableConcentricCirclesComponent& circles (const juce::String& mode, const juce::String& extra = {})
    {
        load ("<rings width='100' height='100' xPositionning='left' yPositionning='top'/>",
              "<concentricCircles id='rings' class='rings'><param name='drawMode' value='" + mode
                  + "'/><param name='innerCircleProportionalSize' value='0.5'/><param name='trackColor' value='ff404040'/>"
                    "<param name='mergedColor' value='ffffffff'/><param name='circleColor1' value='ffff0000'/>"
                    "<param name='circleColor2' value='ff00ff00'/><param name='circleColor4' value='ff0000ff'/>"
                  + extra + "</concentricCircles>");
        return *widget<StylableConcentricCirclesComponent> ("rings");
    }
};

TEST_F (Circles, WithoutValuesShowsTheTrackOnly)
{
    auto& rings = circles ("overlap");
    const auto picture = snapshot (rings);
    // With a size of 100 and an inner share of 0.5 the ring lies between 25 and 50 pixels from the
    // centre, and (50, 10) is 40 away.
    EXPECT_EQ (picture.getPixelAt (50, 10), juce::Colour (0xff404040));
    EXPECT_EQ (picture.getPixelAt (50, 50).getAlpha(), 0) << "inside the inner circle";
    expectLooksLike (picture, "circles-track");
}

TEST_F (Circles, KeepsOnlyColouredPositionsAndMergesCloseValues)
{
    auto& rings = circles ("overlap");
    rings.setValues ({ 0.5, 0.52, 0.9, std::numeric_limits<double>::quiet_NaN() });
    EXPECT_EQ (rings.getNumItems(), 2) << "position 3 has no colour, position 4 no finite value";

    rings.setValues ({ 0.5, 0.52 });
    // The values are 0.02 apart: within 0.05, so they merge here, but not within the 0.01 set
    // further down.
    rings.setMergeThreshold (0.05);
    EXPECT_TRUE (rings.areItemsMerged());
    auto picture = snapshot (rings);
    EXPECT_EQ (picture.getPixelAt (90, 50), juce::Colour (juce::Colours::white)) << "a quarter turn: merged";
    expectLooksLike (picture, "circles-overlap-merged");

    rings.setMergeThreshold (0.01);
    EXPECT_FALSE (rings.areItemsMerged());
    expectLooksLike (snapshot (rings), "circles-overlap-apart");

    rings.setValues ({ -0.3, 0.5 });
    // The two values are 0.8 apart, far inside this threshold, so the distance cannot be what
    // keeps them unmerged.
    rings.setMergeThreshold (10.0);
    EXPECT_FALSE (rings.areItemsMerged()) << "negative values do not count toward merging";
}

TEST_F (Circles, StacksRingsFromTheOutsideIn)
{
    auto& rings = circles ("stack");
    rings.setValues ({ 0.75, -1.0, 0.25 });
    const auto picture = snapshot (rings);
    // (3, 50) is 47 pixels left of the centre, at nine o'clock. Row 50 lies just below the middle,
    // so going clockwise it comes right before the end of an arc of 0.75.
    EXPECT_EQ (picture.getPixelAt (3, 50), juce::Colour (juce::Colours::red)) << "the outer ring at three quarters";
    expectLooksLike (picture, "circles-stack");
}

TEST_F (Circles, IgnoresUnknownModesAndHostileNumbers)
{
    auto& rings = circles ("spiral", "<param name='startAngle' value='nan'/><param name='innerCircleProportionalSize' value='inf'/>");
    rings.setValues ({ 0.5 });
    const auto picture = snapshot (rings);
    EXPECT_EQ (picture.getPixelAt (90, 50), juce::Colour (juce::Colours::red)) << "overlap, from twelve o'clock";
}

} // namespace
