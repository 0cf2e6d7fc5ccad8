/*
 * Covers helpers around juce::Component: the largest display size, walking over children,
 * connector paths between components, a holder that owns one content, keyboard focus and scaled
 * snapshots. Most cases place a few plain components at fixed bounds and compare exact results.
 * Paths are turned into lists of points for that. Only the focus test needs a window and the
 * message loop.
 */
#include "base/vice/ChildComponentIterator.h"
#include "base/vice/ComponentHolder.h"
#include "base/vice/ComponentUtilities.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace component_utilities_test
{

juce::Displays::Display displayOf (int width, int height)
{
    juce::Displays::Display display;
    display.totalArea = { 0, 0, width, height };
    return display;
}

TEST (ComponentUtilities, LargestDisplaySizeTakesEachMaximumFromAnyDisplay)
{
    struct Case
    {
        std::vector<std::pair<int, int>> sizes;
        int width, height;
    };

    // In the first row the width comes from one display and the height from the other, so the
    // result matches neither. In the last, a display with one bad side is skipped whole: neither
    // 2000 nor 3000 counts.
    const Case cases[] = {
        { { { 1920, 1080 }, { 1280, 1440 } }, 1920, 1440 },
        { {}, 0, 0 },
        { { { 0, 2000 }, { 800, 600 }, { 3000, -1 } }, 800, 600 }, // sizes that are not positive are ignored
    };

    for (const auto& c : cases)
    {
        juce::Array<juce::Displays::Display> displays;
        for (auto [w, h] : c.sizes)
            displays.add (displayOf (w, h));

        // Starting at -1 shows that both outputs are written even for an empty list, where they
        // become 0.
        int width = -1, height = -1;
        vice::getLargestDisplaySize (displays, width, height);
        EXPECT_EQ (width, c.width);
        EXPECT_EQ (height, c.height);
    }
}

TEST (ComponentUtilities, ChildIteratorWalksForwardsAndBackwards)
{
    juce::Component parent, children[3];
    for (auto& child : children)
        parent.addChildComponent (child);

    std::vector<juce::Component*> walked;
    for (vice::ChildComponentIterator it (parent, 0); ! it.isDone();)
        walked.push_back (it.next());
    EXPECT_EQ (walked, (std::vector<juce::Component*> { &children[0], &children[1], &children[2] }));

    walked.clear();
    // An end below the start walks backwards. The start is one past the first child returned, so 3
    // to 0 gives children 2, 1 and 0.
    for (vice::ChildComponentIterator it (parent, 3, 0); ! it.isDone();)
        walked.push_back (it.next());
    EXPECT_EQ (walked, (std::vector<juce::Component*> { &children[2], &children[1], &children[0] }));

    // The end lies past the three children; the iterator must give null there and not an invalid
    // child.
    vice::ChildComponentIterator beyond (parent, 2, 5);
    EXPECT_EQ (beyond.next(), &children[2]);
    EXPECT_EQ (beyond.next(), nullptr);
}

// Flattens a path for comparison: a cubic gives its two control points and its end, and every
// other element just its first point.
std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;

    for (juce::Path::Iterator it (path); it.next();)
    {
        points.push_back ({ it.x1, it.y1 });
        if (it.elementType == juce::Path::Iterator::cubicTo)
        {
            points.push_back ({ it.x2, it.y2 });
            points.push_back ({ it.x3, it.y3 });
        }
    }

    return points;
}

using Points = std::vector<juce::Point<float>>;

TEST (ComponentUtilities, ConnectorsJoinTheCentres)
{
    juce::Component parent, a, b;
    parent.addChildComponent (a);
    parent.addChildComponent (b);
    a.setBounds (0, 0, 20, 10);   // centre (10, 5)
    b.setBounds (100, 0, 20, 10); // centre (110, 5)

    juce::Path path;
    // Left over on purpose: the builder must replace what the path held, or these points would
    // show up in the comparison.
    path.addRectangle (0, 0, 1, 1);
    vice::buildConnectorPath (a, b, path);
    EXPECT_EQ (pointsOf (path), (Points { { 10, 5 }, { 10, 5 }, { 110, 5 }, { 110, 5 } })) << "level: a straight segment";

    b.setBounds (30, 100, 20, 10); // centre (40, 105): closer to vertical
    vice::buildConnectorPath (a, b, path);
    // 30 across and 100 down: each control point keeps its own end's x and takes the other end's
    // y, so the curve leaves and arrives vertically.
    EXPECT_EQ (pointsOf (path), (Points { { 10, 5 }, { 10, 105 }, { 40, 5 }, { 40, 105 } }));

    b.setBounds (300, 100, 20, 10); // centre (310, 105): closer to horizontal
    vice::buildConnectorPath (a, b, path);
    // 300 across and 100 down: now the control points keep y and swap x, so the curve leaves and
    // arrives horizontally.
    EXPECT_EQ (pointsOf (path), (Points { { 10, 5 }, { 310, 5 }, { 10, 105 }, { 310, 105 } }));

    vice::buildVerticalConnectorPath (a, b, path);
    // The vertical form ignores which distance is larger and puts both control points at the
    // middle height, (5 + 105) / 2 = 55.
    EXPECT_EQ (pointsOf (path), (Points { { 10, 5 }, { 10, 55 }, { 310, 55 }, { 310, 105 } }));
}

TEST (ComponentUtilities, VerticalConnectorInAnotherComponentUsesWholeScreenPixels)
{
    juce::Component root, left, right, target, a, b;
    root.setBounds (0, 0, 500, 500);
    for (auto* child : { &left, &right, &target })
        root.addChildComponent (child);
    left.setBounds (10, 20, 100, 100);
    right.setBounds (200, 40, 100, 100);
    target.setBounds (5, 5, 400, 400);
    left.addChildComponent (a);
    right.addChildComponent (b);
    a.setBounds (0, 0, 5, 5);  // centre (2.5, 2.5) rounds to (2, 2): (12, 22) in root
    b.setBounds (0, 0, 7, 8);  // centre (3.5, 4) rounds to (4, 4): (204, 44) in root

    juce::Path path;
    vice::buildVerticalConnectorPathIn (a, b, target, path);
    // The target sits at (5, 5) in root, so (12, 22) becomes (7, 17) and (204, 44) becomes (199,
    // 39). The middle height (22 + 44) / 2 = 33 becomes 28.
    EXPECT_EQ (pointsOf (path), (Points { { 7, 17 }, { 7, 28 }, { 199, 28 }, { 199, 39 } })); // middle 33 in root
}

// Counts its own destruction in a counter it does not own, which must outlive it.
struct DeletionWitness : public juce::Component
{
    explicit DeletionWitness (int& counter) : deletions (counter) {}
    ~DeletionWitness() override { ++deletions; }
    int& deletions;
};

TEST (ComponentUtilities, HolderOwnsOneContentThatFillsIt)
{
    int deletions = 0;
    {
        vice::ComponentHolder holder;
        holder.setSize (50, 40);
        holder.setContent (std::make_unique<DeletionWitness> (deletions));
        EXPECT_EQ (holder.getContent()->getBounds(), juce::Rectangle<int> (0, 0, 50, 40));
        EXPECT_TRUE (holder.getContent()->isVisible());

        holder.setContent (std::make_unique<DeletionWitness> (deletions));
        // Setting new content deletes the old one at once, not when the holder goes.
        EXPECT_EQ (deletions, 1);
        EXPECT_EQ (holder.getNumChildComponents(), 1);

        holder.setSize (70, 10);
        EXPECT_EQ (holder.getContent()->getBounds(), juce::Rectangle<int> (0, 0, 70, 10));
    }
    EXPECT_EQ (deletions, 2);
}

TEST (ComponentUtilities, FocusGoesToTheNearestAncestorThatWantsIt)
{
    juce::DocumentWindow window ("Focus", juce::Colours::black, 0, true);
    juce::Component outer, middle, inner;
    window.setContentNonOwned (&outer, false);
    outer.addAndMakeVisible (middle);
    middle.addAndMakeVisible (inner);
    // The only one of the three that asks for focus, so the search from inner has to pass over
    // middle.
    outer.setWantsKeyboardFocus (true);
    window.setBounds (0, 0, 200, 200);
    window.setVisible (true);

    vice::focusNearestFocusableAncestor (inner);
    // Focus arrives through the message loop, so it cannot be checked straight after the call.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return outer.hasKeyboardFocus (false); }));

    juce::Component loose;
    vice::focusNearestFocusableAncestor (loose); // no ancestor: nothing happens
    // The window does not own outer, which is declared later and so destroyed first. It must let
    // go of outer before that.
    window.clearContentComponent();
}

struct Filled : public juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::red); }
};

TEST (ComponentUtilities, SnapshotIsDrawnWithThePlacement)
{
    Filled component;
    component.setSize (10, 10);
    // Cleared to transparent at the start, so an alpha of 0 means that nothing was drawn there.
    juce::Image image (juce::Image::ARGB, 40, 20, true);
    juce::Graphics g (image);
    vice::paintComponentSnapshot (component, g, { 0, 0, 40, 20 }, juce::RectanglePlacement::centred);

    // Doubled to fit the height of 20, the square covers x from 10 to 30: 20 lies inside and 2 in
    // the margin.
    EXPECT_EQ (image.getPixelAt (20, 10), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (2, 10).getAlpha(), 0) << "kept square, centred";
}

} // namespace component_utilities_test
