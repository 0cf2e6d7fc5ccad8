/*
 * Checks surfaces: their names, orientation and layout mode, the styles they inherit through the
 * component tree, how the surface of a component is found, and how they paint. A probe surface
 * records the hooks it hears, while strict mock listeners fail on a call that was not expected, so
 * silence is tested as well as notification. Listeners are handed over as pointers, and each test
 * takes its listener off before either side goes out of scope. Painting goes into offscreen images
 * whose pixels are read back.
 */
#include "lube/ui/ComponentSurface.h"
#include "lube/ui/CustomSurface.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace surface_test
{

using lube::Orientation;
using lube::Style;
using lube::Surface;

/** A plain surface that logs the hooks it hears. */
struct Probe : public lube::CustomSurface<juce::Component>
{
    // Several probes can share one log, which makes the order of hooks between them visible. The
    // log is not owned and must outlive the probes; with null, style changes go unrecorded.
    explicit Probe (std::vector<juce::String>* hookLog = nullptr, const juce::String& name = {})
        : log (hookLog)
    {
        // With an empty name the component stays unnamed and the surface falls back to a counted
        // name.
        setName (name);
    }

    void styleChanged() override
    {
        if (log != nullptr)
            log->push_back (getSurfaceName());
    }

    void orientationChanged (Orientation o) override
    {
        orientations.push_back (o.getValue());
        // The override must hand the change on, or the base class's own handling would be lost.
        CustomSurface::orientationChanged (o);
    }

    // Counts layouts. The orientation and layout mode tests set no size, so there the calls come
    // from the surface and not from a change of bounds.
    void resized() override { ++resizes; }

    std::vector<juce::String>* log;
    std::vector<int> orientations;
    int resizes = 0;
};

struct MockListener : public lube::SurfaceListener
{
    MOCK_METHOD (void, surfaceStyleChanged, (Surface*, const Style&), (override));
    MOCK_METHOD (void, surfaceOrientationChanged, (Surface*, Orientation), (override));
};

Style styleWithColour (juce::Colour colour)
{
    Style style;
    style.setColour (colour);
    return style;
}

TEST (Surface, NamesComeFromTheComponentOrACountedFallback)
{
    Probe first, second, named (nullptr, "volume");
    // Other tests may already have used up numbers, so the current one is read and not assumed: if
    // the first probe is "surface7", the second must be "surface8".
    const auto number = first.getSurfaceName().fromFirstOccurrenceOf ("surface", false, false).getIntValue();

    EXPECT_TRUE (first.getSurfaceName().startsWith ("surface"));
    EXPECT_EQ (second.getSurfaceName(), "surface" + juce::String (number + 1));
    EXPECT_EQ (named.getSurfaceName(), "volume");

    // The component has a getName of its own, so the surface's version is reached through a
    // reference to the base.
    Surface& asSurface = named;
    EXPECT_EQ (asSurface.getName(), "volume");
    EXPECT_EQ (asSurface.getDescription(), "volume's description");
    EXPECT_EQ (&asSurface.getComponent(), static_cast<juce::Component*> (&named));
}

TEST (Surface, StartsRightToLeftInLayoutModeOne)
{
    Probe p;
    // The tests below lean on these starting values: setting rightToLeft or layout mode 1 on a new
    // probe is their case of no change.
    EXPECT_EQ (p.getOrientation(), Orientation::rightToLeft);
    EXPECT_EQ (p.getLayoutMode(), lube::LayoutMode (1));
}

TEST (Surface, OrientationChangesAreHandedOnAndNotified)
{
    Probe p;
    // No expectation is set yet, so a notification from the first setOrientation would fail the
    // test.
    testing::StrictMock<MockListener> listener;
    p.addSurfaceListener (&listener);

    // The same orientation: nothing at all.
    p.setOrientation (Orientation::rightToLeft);
    EXPECT_TRUE (p.orientations.empty());

    // Each expectation has to be in place before the call that meets it.
    EXPECT_CALL (listener, surfaceOrientationChanged (&p, Orientation::bottomToTop));
    p.setOrientation (Orientation::bottomToTop);

    EXPECT_CALL (listener, surfaceOrientationChanged (&p, Orientation::leftToRight));
    p.rotate();

    // The hook saw bottomToTop, value 3, and then leftToRight, value 0: rotate() wraps round from
    // the last to the first.
    EXPECT_EQ (p.orientations, (std::vector<int> { 3, 0 }));
    EXPECT_EQ (p.resizes, 2);
    p.removeSurfaceListener (&listener);
}

TEST (Surface, LayoutModeChangesLayOutWithoutNotifying)
{
    Probe p;
    testing::StrictMock<MockListener> listener;
    p.addSurfaceListener (&listener);

    p.setLayoutMode (lube::LayoutMode (1));
    EXPECT_EQ (p.resizes, 0);
    // One layout follows, and the strict listener, which has no expectations at all, shows that
    // nobody is notified.
    p.setLayoutMode (lube::LayoutMode (4));
    EXPECT_EQ (p.resizes, 1);
    EXPECT_EQ (p.getLayoutMode(), lube::LayoutMode (4));
    p.removeSurfaceListener (&listener);
}

TEST (Surface, StylesAreInheritedFromTheNearestAncestorWithOne)
{
    // The chain is top, middle, leaf. Declared in this order, the children are destroyed before
    // their parents.
    juce::Component top;
    Probe middle, leaf;
    top.addChildComponent (middle);
    middle.addChildComponent (leaf);

    // With no style in the chain and no default style set, a leaf shows the built-in one.
    const Style builtIn;
    EXPECT_EQ (leaf.getStyle(), builtIn);

    const auto fallback = styleWithColour (juce::Colours::orange);
    Style::setDefaultStyle (&fallback);
    EXPECT_EQ (leaf.getStyle(), fallback);
    // The default is a pointer to a local style, so it is taken back at once. This also leaves the
    // chain to decide the style in the steps that follow.
    Style::setDefaultStyle (nullptr);

    // A plain ancestor gets a style through its component surface.
    const auto red = styleWithColour (juce::Colours::red);
    Surface::of (&top)->setStyle (red);
    EXPECT_EQ (leaf.getStyle(), red);

    const auto blue = styleWithColour (juce::Colours::blue);
    middle.setStyle (blue);
    EXPECT_EQ (leaf.getStyle(), blue);

    // Clearing removes the middle's own style, and the red of the top shows through again.
    middle.clearStyle();
    EXPECT_EQ (leaf.getStyle(), red);
}

TEST (Surface, SettingADifferentStyleTellsTheSubtreeChildrenFirst)
{
    std::vector<juce::String> log;
    Probe root (&log, "root"), a (&log, "a"), b (&log, "b"), aChild (&log, "aChild");
    juce::Component plain;
    root.addChildComponent (a);
    // A component without a surface among the children must not stop the walk from reaching b.
    root.addChildComponent (plain);
    root.addChildComponent (b);
    a.addChildComponent (aChild);

    testing::StrictMock<MockListener> listener;
    root.addSurfaceListener (&listener);
    const auto red = styleWithColour (juce::Colours::red);

    EXPECT_CALL (listener, surfaceStyleChanged (&root, red));
    root.setStyle (red);
    // Children come before their parent and siblings in the order they were added: aChild, then a,
    // then b, and root last.
    EXPECT_EQ (log, (std::vector<juce::String> { "aChild", "a", "b", "root" }));
    root.removeSurfaceListener (&listener);
}

TEST (Surface, SettingTheStyleInForceOnlyTakesAnOwnCopy)
{
    std::vector<juce::String> log;
    Probe parent, child (&log, "child");
    parent.addChildComponent (child);
    const auto red = styleWithColour (juce::Colours::red);
    parent.setStyle (red);
    // Drops the entry that the parent's red has just caused in the child.
    log.clear();

    testing::StrictMock<MockListener> listener;
    child.addSurfaceListener (&listener);
    // The child already shows red by inheritance, so neither its hook nor its listener may be
    // called.
    child.setStyle (red);
    EXPECT_TRUE (log.empty());

    // The copy is the child's own: the parent's later style no longer reaches it.
    parent.setStyle (styleWithColour (juce::Colours::green));
    EXPECT_EQ (child.getStyle(), red);
    // The parent's change still walks the subtree and reaches the child's hook, although the
    // child's own style stays red. Its listener hears nothing.
    EXPECT_EQ (log, (std::vector<juce::String> { "child" }));

    // Clearing it notifies the inherited style, without telling the subtree.
    log.clear();
    EXPECT_CALL (listener, surfaceStyleChanged (&child, styleWithColour (juce::Colours::green)));
    child.clearStyle();
    EXPECT_TRUE (log.empty());
    child.removeSurfaceListener (&listener);
}

TEST (Surface, AddsAndRemovesChildSurfaces)
{
    Probe parent, child;
    // Unlike addChildComponent, this also makes the child visible.
    parent.addSurface (child);
    EXPECT_EQ (child.getParentComponent(), &parent);
    EXPECT_TRUE (child.isVisible());
    EXPECT_EQ (child.getParentSurface(), &parent);

    parent.removeSurface (child);
    EXPECT_EQ (child.getParentComponent(), nullptr);
    EXPECT_EQ (child.getParentSurface(), nullptr);
}

TEST (Surface, OfFindsOrMakesTheSurfaceOfAComponent)
{
    EXPECT_EQ (Surface::of (nullptr), nullptr);

    Probe p;
    // A component that is a surface itself is returned as it is; no second surface is made for it.
    EXPECT_EQ (Surface::of (&p), &p);

    juce::Component plain;
    plain.setName ("plain");
    auto* surface = Surface::of (&plain);
    ASSERT_NE (dynamic_cast<lube::ComponentSurface*> (surface), nullptr);
    EXPECT_EQ (&surface->getComponent(), &plain);
    EXPECT_EQ (surface->getSurfaceName(), "plain");
    // The surface made by the first call is found again, so a style set through it is still there
    // on the next lookup.
    EXPECT_EQ (Surface::of (&plain), surface);

    // A handle of another kind is left alone.
    juce::Component other;
    lube::CustomHandle handle;
    lube::CustomHandle::set (other, &handle);
    EXPECT_EQ (Surface::of (&other), nullptr);
    // The handle is destroyed before the component, so it has to be unset first.
    lube::CustomHandle::set (other, nullptr);
}

TEST (Surface, PaintsItsNameInAFrame)
{
    Probe p (nullptr, "name");
    p.setSize (60, 20);
    juce::Image image (juce::Image::ARGB, 60, 20, true);
    {
        juce::Graphics g (image);
        p.paintDefault (g, styleWithColour (juce::Colours::red));
    }

    // The frame runs along the outermost pixels: two opposite corners and a point on the bottom
    // edge are exactly red.
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (59, 19), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (30, 19), juce::Colours::red);

    // Looks for the name inside the frame. The scan covers x from 2 to 57 and y from 2 to 17,
    // which keeps the frame's own pixels out of the count.
    int inked = 0;
    for (int y = 2; y < 18; ++y)
        for (int x = 2; x < 58; ++x)
            inked += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

    EXPECT_GT (inked, 0);
}

TEST (Surface, PaintsTheWidgetWithTheStyleInForceAndItsLookAndFeel)
{
    struct Recorder : public Probe
    {
        // Keeps a copy, because the reference need not stay valid after the call.
        void paintSurface (juce::Graphics&, const Style& style) override { seen.push_back (style); }
        std::vector<Style> seen;
    };

    Recorder r;
    const auto red = styleWithColour (juce::Colours::red);
    r.setStyle (red);
    r.setSize (10, 10);
    // A snapshot makes the component paint without a window.
    r.createComponentSnapshot (r.getLocalBounds());

    ASSERT_EQ (r.seen.size(), 1u);
    EXPECT_EQ (r.seen[0].getColour(), juce::Colours::red);
    EXPECT_EQ (&r.seen[0].getLookAndFeel(), &r.juce::Component::getLookAndFeel());
    // The style handed to painting carries the component's look-and-feel, but the surface's own
    // style still equals red, which has none set.
    EXPECT_EQ (r.getStyle(), red);
}

TEST (Surface, PaintsAnAnchorFromASnapshotOfTheComponent)
{
    struct Filled : public Probe
    {
        void paintSurface (juce::Graphics& g, const Style&) override { g.fillAll (juce::Colours::blue); }
    };

    Filled f;
    f.setSize (10, 10);
    juce::Image image (juce::Image::ARGB, 40, 20, true);
    {
        juce::Graphics g (image);
        f.paintAnchor (g, { 0, 0, 40, 20 }, 0);
    }

    // Fitted and centred: a 20 x 20 square in the middle.
    EXPECT_EQ (image.getPixelAt (20, 10), juce::Colours::blue);
    // The scale is the smaller of 40 / 10 and 20 / 10, so 2. The 20 pixel wide square starts at
    // (40 - 20) / 2 = 10 and covers x from 10 to 29, which leaves 3 and 36 empty.
    EXPECT_EQ (image.getPixelAt (3, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (36, 10).getAlpha(), 0);
}

} // namespace surface_test
