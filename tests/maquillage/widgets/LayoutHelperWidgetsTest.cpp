/*
 * Tests the widgets that help to arrange a skin: splitters, spacers, shadows and collapsible
 * blocks. Each test loads a small style and body through the shared fixture, finds the widgets by
 * id, acts on them with simulated drags, clicks or resizes, and then reads sizes, parents,
 * visibility or a snapshot. The splitter tests check that what one neighbour loses the other
 * gains, or that neither changes. The collapsible tests follow one content component as it moves
 * between its block and a callout box, and check that everything is gone after removal.
 */
#include "maquillage/layout/StylableEmptyComponent.h"
#include "maquillage/widgets/StylableCalloutBox.h"
#include "maquillage/widgets/StylableCollapsibleComponent.h"
#include "maquillage/widgets/StylableImageButtonComponent.h"
#include "maquillage/widgets/StylableShadowComponent.h"
#include "maquillage/widgets/StylableSplitterComponent.h"
#include "tests/maquillage/widgets/DisplayWidgetFixture.h"

using namespace maquillage;
using display_widget_fixture::DisplayWidgetFixture;

namespace
{

// The blocks in a row take 100 + 10 + 100 = 210 of its 300 pixels, so free space is left over and
// a change of width comes from the splitter, not from a lack of room. The same sums apply to the
// heights in the column.
const char* const splitterStyle = R"(
  <row width="300" height="100" yPositionning="top" xPositionning="left"/>
  <column width="100" height="300" yPositionning="top" xPositionning="left"/>
  <left width="100" height="100%" xPositionning="left"/>
  <stiffLeft width="100" height="100%" min-width="100" xPositionning="left"/>
  <bar width="10" height="100%" xPositionning="left" background-color="ff808080"/>
  <short width="10" height="50" xPositionning="left"/>
  <right width="100" height="100%" xPositionning="left"/>
  <top width="100%" height="100" yPositionning="top" min-height="80" max-height="130"/>
  <hbar width="100%" height="10" yPositionning="top"/>
  <bottom width="100%" height="100" yPositionning="top" min-height="70"/>
)";

class Splitter : public DisplayWidgetFixture
{
protected:
    // Measures the layout component that holds the widget, since that is what a splitter resizes.
    int widthOf (const juce::String& id) { return holder (id)->getWidth(); }
    int heightOf (const juce::String& id) { return holder (id)->getHeight(); }

    /** Drags the named splitter by the offset from its middle. */
    void dragSplitter (const juce::String& id, juce::Point<int> offset)
    {
        // The splitter has to exist in the loaded skin, as the pointer is dereferenced unchecked.
        // Both points are in the splitter's own coordinates.
        auto& bar = *widget<StylableSplitterComponent> (id);
        const auto middle = bar.getLocalBounds().getCentre();
        drag (bar, { middle, middle + offset });
    }
};

TEST_F (Splitter, SharesWidthBetweenItsNeighboursBothWays)
{
    load (splitterStyle, R"(<block id="row" class="row"><block id="a" class="left"/><splitter id="s" class="bar"/><block id="b" class="right"/></block>)");
    ASSERT_NE (widget<StylableSplitterComponent> ("s"), nullptr);
    ASSERT_EQ (widthOf ("a"), 100);

    dragSplitter ("s", { -10, 0 });
    EXPECT_EQ (widthOf ("a"), 90);
    EXPECT_EQ (widthOf ("b"), 110);
    EXPECT_FALSE (widget<StylableSplitterComponent> ("s")->isBeingDragged());

    // In several steps, as a hand drags.
    auto& bar = *widget<StylableSplitterComponent> ("s");
    const auto middle = bar.getLocalBounds().getCentre();
    // All points are offsets from the same middle, so the whole drag is worth 30 and not 7 + 19 +
    // 30 = 56: the widths go from 90 and 110 to 120 and 80.
    drag (bar, { middle, middle + juce::Point<int> (7, 0), middle + juce::Point<int> (19, 0), middle + juce::Point<int> (30, 0) });
    EXPECT_EQ (widthOf ("a"), 120);
    EXPECT_EQ (widthOf ("b"), 80);
}

TEST_F (Splitter, NeitherSideMovesWhenTheShrinkingOneCannotFollow)
{
    // A minimum width holds the left block's displayed width, so the right one must not grow.
    load (splitterStyle, R"(<block id="row" class="row"><block id="a" class="stiffLeft"/><splitter id="s" class="bar"/><block id="b" class="right"/></block>)");
    // The drag asks for a width of 80, below the minimum of 100. If only the right block followed,
    // it would become 120 and the two would no longer add up to 200.
    dragSplitter ("s", { -20, 0 });
    EXPECT_EQ (widthOf ("a"), 100);
    EXPECT_EQ (widthOf ("b"), 100);
}

TEST_F (Splitter, DoesNothingWithoutTwoNeighboursOrAFullSide)
{
    // The first two cases lack a neighbour on one side. In the third the splitter is 10 by 50 in a
    // row of 300 by 100, so no full side tells whether it should share widths or heights.
    const struct
    {
        const char* what;
        const char* body;
    } cases[] = {
        { "first child", R"(<block id="row" class="row"><splitter id="s" class="bar"/><block id="a" class="left"/><block id="b" class="right"/></block>)" },
        { "last child", R"(<block id="row" class="row"><block id="a" class="left"/><block id="b" class="right"/><splitter id="s" class="bar"/></block>)" },
        { "neither as tall nor as wide as its container",
          R"(<block id="row" class="row"><block id="a" class="left"/><splitter id="s" class="short"/><block id="b" class="right"/></block>)" },
    };

    for (const auto& c : cases)
    {
        // Each case loads its own body, so the widths start at 100 again and a failure does not
        // carry over to the next case.
        load (splitterStyle, c.body);
        dragSplitter ("s", { -10, 0 });
        EXPECT_EQ (widthOf ("a"), 100) << c.what;
        EXPECT_EQ (widthOf ("b"), 100) << c.what;
    }
}

TEST_F (Splitter, SharesHeightWithinTheSiblingsLimits)
{
    load (splitterStyle, R"(<block id="column" class="column"><block id="a" class="top"/><splitter id="s" class="hbar"/><block id="b" class="bottom"/></block>)");
    ASSERT_EQ (heightOf ("a"), 100);

    // The splitter spans the full width of its container here, which makes it share heights: 100 -
    // 15 = 85 above and 100 + 15 = 115 below.
    dragSplitter ("s", { 0, -15 });
    EXPECT_EQ (heightOf ("a"), 85);
    EXPECT_EQ (heightOf ("b"), 115);

    // The top block stops at its minimum of 80: the step that would pass it changes nothing.
    dragSplitter ("s", { 0, -10 });
    // A step that goes too far is refused as a whole, not shortened: 85 - 10 = 75 is under the
    // minimum, yet the height stays at 85 and is not set to 80.
    EXPECT_EQ (heightOf ("a"), 85);
    EXPECT_EQ (heightOf ("b"), 115);

    // Downwards the bottom block stops at its minimum of 70, the top one at its maximum of 130.
    dragSplitter ("s", { 0, 40 });
    EXPECT_EQ (heightOf ("a"), 125);
    EXPECT_EQ (heightOf ("b"), 75);
    // Ten more would need 135 and 65, past both limits. The 5 pixels that would still fit, giving
    // 130 and 70, are not taken either.
    dragSplitter ("s", { 0, 10 });
    EXPECT_EQ (heightOf ("a"), 125);
    EXPECT_EQ (heightOf ("b"), 75);
}

TEST_F (Splitter, LooksLikeItsStyle)
{
    load (splitterStyle, R"(<block id="row" class="row"><block id="a" class="left"/><splitter id="s" class="bar"/><block id="b" class="right"/></block>)");
    expectLooksLike (snapshot (*widget<StylableSplitterComponent> ("s")), "splitter");
}

using Spacer = DisplayWidgetFixture;

TEST_F (Spacer, ShowsItsTooltipParamOnly)
{
    // The second element has a tooltip param without a value and a value without a name; neither
    // may end up as tooltip text.
    load ("<gap width='50' height='20'/>", R"(<empty id="tip" class="gap"><param name="tooltipText" value="Cue lane"/></empty>
                                             <empty id="bare" class="gap"><param name="tooltipText"/><param value="x"/></empty>)");
    ASSERT_NE (widget<StylableEmptyComponent> ("tip"), nullptr);
    EXPECT_EQ (widget<StylableEmptyComponent> ("tip")->getTooltip(), "Cue lane");
    EXPECT_EQ (widget<StylableEmptyComponent> ("bare")->getTooltip(), "");
    EXPECT_FALSE (widget<StylableEmptyComponent> ("tip")->isOpaque());
}

using Shadow = DisplayWidgetFixture;

TEST_F (Shadow, TakesItsColourFromTheStyleAndDrawsAroundTheOutline)
{
    load (R"(<plain width="120" height="80" background-color="ff000000" xPositionning="left" yPositionning="top"/>
             <round width="120" height="80" background-color="ffff0000" border-radius-top-left="20" border-radius-top-right="20"
                    border-radius-bottom-left="20" border-radius-bottom-right="20" xPositionning="left" yPositionning="top"/>)",
          R"(<shadow id="plain" class="plain"/><shadow id="round" class="round"/>)");

    auto* plain = widget<StylableShadowComponent> ("plain");
    ASSERT_NE (plain, nullptr);
    EXPECT_EQ (plain->getDropShadow().colour, juce::Colour (0xff000000));
    EXPECT_EQ (plain->getDropShadow().radius, StylableShadowComponent::styledRadius);

    const auto plainPicture = snapshot (*plain);
    // The middle of the 120 by 80 component is tested against a threshold and not an exact alpha,
    // which leaves room for the blur.
    EXPECT_GT (plainPicture.getPixelAt (60, 40).getAlpha(), 200) << "inside the rectangle the shadow is solid";
    EXPECT_EQ (plainPicture.getPixelAt (0, 0).getAlpha(), 0) << "the shadow fades out before the corner";
    expectLooksLike (plainPicture, "shadow-plain");
    expectLooksLike (snapshot (*widget<StylableShadowComponent> ("round")), "shadow-rounded");
}

} // namespace

namespace
{

// The content's 120 by 40 is the size that decides whether it fits, and the holder's 200 by 60
// leaves room for it at first.
const char* const collapsibleStyle = R"(
  <holder width="200" height="60" xPositionning="left" yPositionning="top"/>
  <opener background-color="ff404040" color="ffffffff" font-height="12"/>
  <content width="120" height="40" background-color="ff203040" padding-top="4" padding-bottom="4"
           padding-left="4" padding-right="4"/>
  <inner width="100%" height="100%" background-color="ff40a040"/>
)";

const char* const collapsibleBody = R"(<collapsibleBlock id="c" class="holder">
    <placeholderButton class="opener">More</placeholderButton>
    <contentBlock class="content"><block id="inside" class="inner"/></contentBlock>
  </collapsibleBlock>)";

} // namespace

class CollapsibleBlock : public DisplayWidgetFixture
{
protected:
    StylableCollapsibleComponent& block() { return *widget<StylableCollapsibleComponent> ("c"); }

    // Running the posted messages lets any work the resize has put off finish before the test
    // looks at the result.
    void resizeBlock (int width, int height)
    {
        block().setSize (width, height);
        test_support::runPostedMessages();
    }

    // Needs a block that has content. Both conditions count, since the content could have the
    // right parent and still be hidden.
    bool contentInPlace() { return block().getContent()->getParentComponent() == &block() && block().getContent()->isVisible(); }
};

TEST_F (CollapsibleBlock, ShowsItsContentInPlaceWhileItFitsElseTheButton)
{
    load (collapsibleStyle, collapsibleBody);
    ASSERT_NE (widget<StylableCollapsibleComponent> ("c"), nullptr);
    ASSERT_NE (block().getContent(), nullptr);
    ASSERT_NE (block().getPlaceholderButton(), nullptr);
    EXPECT_NE (holder ("inside"), nullptr) << "the content's elements are in the skin";
    EXPECT_EQ (block().getPlaceholderButton()->getButtonText(), "More");

    // The content needs 120 by 40: that exact size still fits, while one pixel less in either
    // direction does not. The cases run in order on the same block, so they also cover staying
    // collapsed through several sizes and coming back at the end.
    const struct
    {
        int width, height;
        bool inPlace;
    } cases[] = { { 200, 60, true }, { 120, 40, true }, { 119, 60, false }, { 200, 39, false }, { 0, 0, false }, { 300, 300, true } };

    for (const auto& c : cases)
    {
        resizeBlock (c.width, c.height);
        EXPECT_EQ (contentInPlace(), c.inPlace) << c.width << "x" << c.height;
        EXPECT_EQ (block().getPlaceholderButton()->isVisible(), ! c.inPlace) << c.width << "x" << c.height;

        // In place, the content is stretched to the block, for example to 200 by 60 in the first
        // case. The next case still fits at 120 by 40, so the decision rests on the styled size
        // and not on the current bounds.
        if (c.inPlace)
            EXPECT_EQ (block().getContent()->getBounds(), block().getLocalBounds());
        else
        {
            // The content moves into the box as soon as it no longer fits, before anyone has
            // pressed the button.
            EXPECT_EQ (block().getContent()->getParentComponent(), block().getCalloutBox());
            EXPECT_EQ (block().getContent()->getWidth(), 120) << "in the box the content keeps its own size";
            EXPECT_EQ (block().getPlaceholderButton()->getBounds(), block().getLocalBounds());
        }
    }
}

TEST_F (CollapsibleBlock, PressingTheButtonOpensTheContentInTheBoxAndGrowingClosesIt)
{
    load (collapsibleStyle, collapsibleBody);
    // Smaller than the content in both directions, so the button is showing and can be clicked.
    resizeBlock (80, 30);
    ASSERT_FALSE (contentInPlace());
    EXPECT_FALSE (block().getCalloutBox()->isVisible());

    click (*block().getPlaceholderButton(), { 10, 10 });
    // Opening may take several turns of the message loop, hence the wait. isShowing() asks for
    // more than isVisible(): the parents have to be visible too, up to a window on the desktop.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return block().getCalloutBox()->isShowing(); }, 60000));
    EXPECT_TRUE (block().getCalloutBox()->isOnDesktop());
    // The argument false accepts the box anywhere among the modal components, not just as the
    // foremost one.
    EXPECT_TRUE (block().getCalloutBox()->isCurrentlyModal (false));
    EXPECT_TRUE (block().getContent()->isShowing());

    // Room again while the box is open: the content comes home and the box goes away.
    resizeBlock (200, 60);
    EXPECT_TRUE (contentInPlace());
    EXPECT_FALSE (block().getCalloutBox()->isVisible());
    EXPECT_FALSE (block().getCalloutBox()->isCurrentlyModal (false));
}

TEST_F (CollapsibleBlock, TakesItsContentAndBoxAwayWithItWhateverItShows)
{
    for (const auto open : { false, true })
    {
        // The counts are taken before loading and compared as differences, so instances that exist
        // for other reasons do not matter.
        const auto blocks = StylableCollapsibleComponent::getLiveInstanceCount();
        const auto boxes = StylableCalloutBox::getLiveInstanceCount();
        const auto buttons = StylableImageButtonComponent::getLiveInstanceCount();
        load (collapsibleStyle, collapsibleBody);
        resizeBlock (80, 30);

        if (open)
        {
            click (*block().getPlaceholderButton(), { 10, 10 });
            ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return block().getCalloutBox()->isShowing(); }, 60000));
        }

        // Removal happens with the box closed in the first pass and open and modal in the second.
        // The messages are run before counting, so that deletions left to the message loop are
        // included.
        layout().removeChild ("c", 0);
        test_support::runPostedMessages();
        EXPECT_EQ (holder ("inside"), nullptr) << "open: " << open;
        EXPECT_EQ (StylableCollapsibleComponent::getLiveInstanceCount(), blocks) << "open: " << open;
        EXPECT_EQ (StylableCalloutBox::getLiveInstanceCount(), boxes) << "open: " << open;
        EXPECT_EQ (StylableImageButtonComponent::getLiveInstanceCount(), buttons) << "open: " << open;
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << "open: " << open;
    }
}

TEST_F (CollapsibleBlock, WithoutContentOnlyTheButtonShows)
{
    // The content element is present but has no children, and that counts as having no content: no
    // box is made either, so the click has nothing to open.
    load (collapsibleStyle, R"(<collapsibleBlock id="c" class="holder"><placeholderButton class="opener">More</placeholderButton>
                                 <contentBlock class="content"/></collapsibleBlock>)");
    EXPECT_EQ (block().getContent(), nullptr);
    EXPECT_EQ (block().getCalloutBox(), nullptr);
    click (*block().getPlaceholderButton(), { 10, 10 });
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}
