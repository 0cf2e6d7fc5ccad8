/*
 * Gives layout boxes a size and compares the integer bounds their children receive, for rows,
 * two-way splits, centred middles, limits and bounds texts. The slot tests build a small tree with
 * BoxBuilder and place, swap and take contents by slot name, while Tracked counts live instances
 * to show what was deleted. The builder tests cover finished layouts and calls that must have no
 * effect, and the last test looks at the pixels of an image layer.
 */
#include "lube/ui/BoxBuilder.h"
#include "lube/ui/ButterflyBox.h"
#include "lube/ui/ColorLayer.h"
#include "lube/ui/ComponentSlot.h"
#include "lube/ui/ConstrainingBox.h"
#include "lube/ui/DualBox.h"
#include "lube/ui/PositioningBox.h"
#include "lube/ui/SlicedImageLayer.h"
#include "lube/ui/StackBox.h"

#include <gtest/gtest.h>

namespace component_box_test
{

using Bounds = juce::Rectangle<int>;

/** Counts the live instances, so that tests see what a box deleted. */
struct Tracked : public juce::Component
{
    // The counter is held by reference, so it must outlive every instance that counts in it.
    explicit Tracked (int& liveCount) : live (liveCount) { ++live; }
    ~Tracked() override { --live; }
    int& live;
};

/** Adds n plain children to the box and returns them. */
std::vector<juce::Component*> addChildren (lube::ComponentBox& box, int n)
{
    // The returned pointers are for looking at the children only, which are left to the box; they
    // are good as long as the box keeps them.
    std::vector<juce::Component*> children;

    for (int i = 0; i < n; ++i)
    {
        children.push_back (new juce::Component());
        box.addAndMakeVisible (children.back());
    }

    return children;
}

std::vector<Bounds> boundsOf (const std::vector<juce::Component*>& children)
{
    std::vector<Bounds> result;

    for (auto* child : children)
        result.push_back (child->getBounds());

    return result;
}

TEST (ComponentBoxTest, AFlatBoxSharesItsRowAndTurnsWhenInverted)
{
    lube::FlatBox box (0.1f);
    const auto children = addChildren (box, 3);
    box.setSize (300, 100);
    // The margin factor 0.1 gives 10 pixels here. Four margins leave 260 of the 300 pixels, and
    // 260 / 3 is cut to 86, so the children start 96 apart and 2 pixels stay unused at the right.
    EXPECT_EQ (box.getMargin(), 10);
    EXPECT_EQ (boundsOf (children), (std::vector<Bounds> { { 10, 10, 86, 80 }, { 106, 10, 86, 80 }, { 202, 10, 86, 80 } }));

    // Inverting lays the children out again without a new size. They now share the height: (100 -
    // 4 * 10) / 3 = 20 pixels each.
    box.setInverted();
    EXPECT_EQ (boundsOf (children), (std::vector<Bounds> { { 10, 10, 280, 20 }, { 10, 40, 280, 20 }, { 10, 70, 280, 20 } }));
}

TEST (ComponentBoxTest, ADualBoxGivesTheFirstChildItsShareOrItsPixels)
{
    struct Case
    {
        float ratio;
        int width;
        Bounds first, second;
    };

    // A negative ratio is a width in pixels: -62 gives 62 and leaves 238. A positive one is a
    // share: 0.45 of 200 gives 90 and leaves 110. With 0 the first child shrinks to nothing and
    // the second takes the whole box.
    const Case cases[] = {
        { -62.0f, 300, { 0, 0, 62, 50 }, { 62, 0, 238, 50 } },
        { 0.45f, 200, { 0, 0, 90, 50 }, { 90, 0, 110, 50 } },
        { 0.0f, 200, { 0, 0, 0, 50 }, { 0, 0, 200, 50 } },
    };

    for (const auto& c : cases)
    {
        lube::DualBox box (c.ratio);
        const auto children = addChildren (box, 2);
        box.setSize (c.width, 50);
        EXPECT_EQ (boundsOf (children), (std::vector<Bounds> { c.first, c.second })) << c.ratio;
    }
}

TEST (ComponentBoxTest, ADualBoxWithoutTwoChildrenLiesFlat)
{
    // With three children the ratio of 0.9 has no effect, and each gets a third of the 300 pixels.
    lube::DualBox box (0.9f);
    const auto children = addChildren (box, 3);
    box.setSize (300, 50);
    EXPECT_EQ (boundsOf (children), (std::vector<Bounds> { { 0, 0, 100, 50 }, { 100, 0, 100, 50 }, { 200, 0, 100, 50 } }));
}

TEST (ComponentBoxTest, AButterflyBoxCentresItsMiddleChild)
{
    // The middle child gets the share of 0.5, and the outer two split the rest, 25 pixels each.
    lube::ButterflyBox box (0.5f);
    const auto children = addChildren (box, 3);
    box.setSize (100, 40);
    EXPECT_EQ (boundsOf (children), (std::vector<Bounds> { { 0, 0, 25, 40 }, { 25, 0, 50, 40 }, { 75, 0, 25, 40 } }));

    // A rock of 1 turns the row vertical and reverses it.
    box.setRock (1);
    box.setSize (40, 100);
    EXPECT_EQ (boundsOf (children), (std::vector<Bounds> { { 0, 75, 40, 25 }, { 0, 25, 40, 50 }, { 0, 0, 40, 25 } }));
}

TEST (ComponentBoxTest, ABoxWithoutSizeHasNoMargin)
{
    lube::FlatBox box (0.5f);
    // The width of 0 decides: neither the height of 100 nor the factor of 0.5 yields a margin.
    box.setSize (0, 100);
    EXPECT_EQ (box.getMargin(), 0);
}

TEST (ComponentBoxTest, TheRockPassesToTheChildBoxes)
{
    lube::FlatBox outer;
    auto* inner = new lube::FlatBox();
    outer.addAndMakeVisible (inner);
    // The inner box is already a child at this point and hears of the rock through this one call
    // on the outer box.
    outer.setRock (1);
    EXPECT_EQ (inner->getRock(), 1);
    EXPECT_TRUE (inner->isVertical());
}

TEST (ComponentBoxTest, AutomaticRockingFollowsTheAspectRatio)
{
    lube::FlatBox box;
    box.setSize (50, 100);
    box.setAutomatic (true);
    // A box taller than wide gets rock 0, a wider one rock 1. Once the automatic is off, the last
    // rock stays, whatever the new shape.
    EXPECT_EQ (box.getRock(), 0);
    box.setSize (200, 100);
    EXPECT_EQ (box.getRock(), 1);
    box.setAutomatic (false);
    box.setSize (50, 100);
    EXPECT_EQ (box.getRock(), 1);
}

class SlotTest : public testing::Test
{
protected:
    SlotTest()
    {
        // pop returns from the inner box to the root, and take hands the finished tree to the
        // caller. The flat root has two children, slot a and the inner box, so at 200 by 100 each
        // gets 100 by 100.
        root = lube::BoxBuilder().push (lube::BoxBuilder::flat, 0.0f, "root")
                                 .addSlot ("a")
                                 .addBox (lube::BoxBuilder::stack, 0.0f, "inner")
                                 .addSlot ("b")
                                 .pop()
                                 .take();
        root->setSize (200, 100);
    }

    // Declared before root, so it is destroyed after it: contents deleted along with the tree can
    // still count down.
    int live = 0;
    std::unique_ptr<lube::ComponentBox> root;
};

TEST_F (SlotTest, PlacingReplacesAndDeletesTheOldContent)
{
    auto* first = new Tracked (live);
    EXPECT_TRUE (root->placeInSlot (first, "b"));
    EXPECT_EQ (root->getComponentInSlot ("b"), first);
    // Bounds are relative to the slot, hence the origin at 0, 0 although the slot lies in the
    // right half of the root.
    EXPECT_EQ (first->getBounds(), Bounds (0, 0, 100, 100));

    // Placing the content that is already there must not delete it as the old content.
    EXPECT_TRUE (root->placeInSlot (first, "b"));
    EXPECT_EQ (live, 1);

    EXPECT_TRUE (root->placeInSlot (new Tracked (live), "b"));
    EXPECT_EQ (live, 1);

    // A failed call deletes the component too. The caller gives up ownership whatever the result,
    // and must not use or delete the pointer after a false.
    EXPECT_FALSE (root->placeInSlot (new Tracked (live), "missing"));
    EXPECT_EQ (live, 1);
    root.reset();
    EXPECT_EQ (live, 0);
}

TEST_F (SlotTest, SwappingKeepsBothContents)
{
    auto* inA = new Tracked (live);
    auto* inB = new Tracked (live);
    root->placeInSlot (inA, "a");
    root->placeInSlot (inB, "b");

    EXPECT_TRUE (root->swapSlots ("a", "b"));
    EXPECT_EQ (root->getComponentInSlot ("a"), inB);
    EXPECT_EQ (root->getComponentInSlot ("b"), inA);
    // A slot swapped with itself counts as a success and keeps its content.
    EXPECT_TRUE (root->swapSlots ("a", "a"));
    EXPECT_EQ (root->getComponentInSlot ("a"), inB);

    // The missing name is tried on either side, as a swap that fails halfway could lose or move a
    // content.
    EXPECT_FALSE (root->swapSlots ("missing", "b"));
    EXPECT_FALSE (root->swapSlots ("a", "missing"));
    EXPECT_EQ (root->getComponentInSlot ("a"), inB);
    EXPECT_EQ (root->getComponentInSlot ("b"), inA);
    EXPECT_EQ (live, 2);

    // One empty slot: the content moves over.
    std::unique_ptr<juce::Component> taken (root->takeFromSlot ("a"));
    // taken now owns inB, which the first swap had put into a. With a empty, inA moves there from
    // b, and b is left empty.
    EXPECT_TRUE (root->swapSlots ("a", "b"));
    EXPECT_EQ (root->getComponentInSlot ("a"), inA);
    EXPECT_EQ (root->getComponentInSlot ("b"), nullptr);
}

TEST_F (SlotTest, SlotNamesListTheLeavesAndStopAtLayers)
{
    juce::StringArray names;
    root->getSlotNames (names);
    // The boxes named root and inner are not listed, as they merely lead to slots.
    EXPECT_EQ (names, juce::StringArray ({ "a", "b" }));

    auto covered = lube::BoxBuilder().push (lube::BoxBuilder::flat, 0.0f)
                                     .addBox (lube::BoxBuilder::stack, 0.0f, "covered")
                                     .addColour (juce::Colours::black)
                                     .addSlot ("hidden")
                                     .pop()
                                     .take();
    juce::StringArray coveredNames;
    covered->getSlotNames (coveredNames);
    // The colour layer makes the box count as a leaf under its own name, so the slot beside the
    // layer is not listed. findSlot still reaches it.
    EXPECT_EQ (coveredNames, juce::StringArray ({ "covered" }));
    EXPECT_NE (covered->findSlot ("hidden"), nullptr);
}

TEST (BoxBuilderTest, TheControllerEditorLayoutHasItsSlots)
{
    auto root = lube::createControllerEditorLayout();
    ASSERT_NE (root, nullptr);
    root->setSize (800, 600);

    juce::StringArray names;
    root->getSlotNames (names);
    EXPECT_EQ (names, juce::StringArray ({ "IOSelector", "controllerSelector", "controllerToolbar", "eventMappingEditor" }));

    const auto* io = root->findSlot ("IOSelector");
    ASSERT_NE (io, nullptr);
    // Bounds are relative to the direct parent: 10 pixels on each side leave 780 by 580 of the 800
    // by 600, and the slot starts at 0, 0 inside that.
    EXPECT_EQ (io->getParentComponent()->getBounds(), Bounds (10, 10, 780, 580));
    EXPECT_EQ (io->getBounds(), Bounds (0, 0, 780, 62));
}

TEST (BoxBuilderTest, CallsOnTheWrongKindOfBoxChangeNothing)
{
    lube::BoxBuilder builder;
    // With no box to work on, addSlot and pop do nothing, and push ignores the unknown kind 9, so
    // there is still no tree to take.
    builder.addSlot ("nowhere").pop().push (9, 0.0f);
    EXPECT_EQ (builder.top(), nullptr);
    EXPECT_EQ (builder.take(), nullptr);

    // Placing by bounds has no effect in a flat box. As addBoxAt adds nothing, the flat box stays
    // on top for the next call.
    builder.push (lube::BoxBuilder::flat, 0.0f).addBoxAt ("0 0 10 10", lube::BoxBuilder::flat, 0.0f).addSlotAt ("0 0 10 10", "x");
    EXPECT_EQ (builder.top()->getNumChildComponents(), 0);
    auto root = builder.take();
    EXPECT_EQ (builder.top(), nullptr);
}

TEST (BoxBuilderTest, AConstrainingBoxCentresItsChildWithinLimits)
{
    auto root = lube::BoxBuilder().push (lube::BoxBuilder::constraining, 0.0f)
                                  .setSizeLimits (10, 10, 100, 50, true, true)
                                  .addSlot ("content")
                                  .take();
    root->setSize (300, 200);
    // The slot grows to the upper limits of 100 by 50 and is centred in what is left: (300 - 100)
    // / 2 = 100 and (200 - 50) / 2 = 75.
    EXPECT_EQ (root->findSlot ("content")->getBounds(), Bounds (100, 75, 100, 50));
}

TEST (BoxBuilderTest, APositioningBoxPlacesByBoundsTexts)
{
    auto root = lube::BoxBuilder().push (lube::BoxBuilder::positioning, 0.0f)
                                  .addSlotAt ("10 20 30 40", "fixed")
                                  .addSlotAt ("0 0 10M 10M", "rest")
                                  .take();
    root->setSize (200, 100);
    EXPECT_EQ (root->findSlot ("fixed")->getBounds(), Bounds (10, 20, 30, 40));
    // A number with M is taken from the far edge: 10M comes out as 200 - 10 = 190 across and 100 -
    // 10 = 90 down.
    EXPECT_EQ (root->findSlot ("rest")->getBounds(), Bounds (0, 0, 190, 90));
}

TEST (SlicedImageLayerTest, AnOpaqueLayerShowsRedThroughTransparentPixels)
{
    // The image is transparent but for one blue corner pixel. Drawn at 8 by 8 the corner stays
    // blue, while (5, 5) falls on a transparent part and shows the red of the opaque layer.
    juce::Image image (juce::Image::ARGB, 4, 4, true);
    image.setPixelAt (0, 0, juce::Colours::blue);
    lube::SlicedImageLayer layer (image, 1, 1);
    layer.setOpaque (true);
    layer.setSize (8, 8);

    const auto snapshot = layer.createComponentSnapshot (layer.getLocalBounds());
    EXPECT_EQ (snapshot.getPixelAt (0, 0), juce::Colours::blue);
    EXPECT_EQ (snapshot.getPixelAt (5, 5), juce::Colours::red);
}

} // namespace component_box_test
