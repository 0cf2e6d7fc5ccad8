/*
 * Loads small skins from disk and compares where the layout passes put their blocks. The Skin
 * helper does the whole round in its constructor: it writes application.xml, initialises the
 * shared LayoutManager and loads the document; its destructor deletes the manager and the folder.
 * Because that manager is a singleton, only one Skin may exist at a time. Some tests only read the
 * bounds after the load, while the later ones change a described style and call updateLayout
 * themselves to check the switches and the animation.
 */
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/SkinSourceFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace LayoutPassesTest
{

/** A skin written to its own folder from a style block and a body, loaded into a fresh manager. */
class Skin
{
public:
    Skin (const juce::String& styles, const juce::String& body, juce::Component* window = nullptr)
    {
        folder.createDirectory();
        // The document has to be on disk before loadApplication asks the source for it. The window
        // may be null, in which case the body's own style gives the size.
        folder.getChildFile ("application.xml")
            .replaceWithText ("<application><head><style>" + styles + "</style></head>" + body + "</application>");
        LayoutManager::getInstance().initialise (window);
        loadResult = LayoutManager::getInstance().loadApplication (&source, true, true, true);
    }

    ~Skin()
    {
        // The manager goes first, while the source it was given still exists; members are
        // destroyed only after this body.
        LayoutManager::deleteInstance();
        folder.deleteRecursively();
    }

    juce::Rectangle<int> boundsOf (const juce::String& id) const
    {
        auto* component = LayoutManager::getInstance().findComponent (id);
        // A missing id gives a rectangle of -1 values, which matches no expected one, so the test
        // fails on a comparison and not on a null pointer.
        return component != nullptr ? component->getBounds() : juce::Rectangle<int> { -1, -1, -1, -1 };
    }

    // No "." in the folder's name: a source takes such a root for a document.
    juce::File folder { test_support::createUniqueTempFolder ("passes") };
    SkinSourceFile source { folder.getFullPathName(), -1 };
    // Kept as a field because a constructor cannot return it. The tests assert on it before
    // looking at positions.
    int loadResult = -1;
};

TEST (LayoutPasses, PlacementsUnitsPaddingsAndMargins)
{
    struct Row
    {
        const char* name;
        // Each tag in the style text is a class name. A block naming two classes, such as "t a",
        // gets the properties of both.
        const char* styles;
        const char* body;
        const char* id;
        // Relative to the parent, as x, y, width and height. In the first row, paddings of 10
        // leave 380 of 400, and half of that is 190 at x 10. In the second, margins of 5 move x to
        // 15 and cut the width to 180.
        juce::Rectangle<int> expected;
    };

    // A width of 50W at height 300 is 150, capped at the parent's 100, so the height becomes 100 /
    // 0.5 = 200. The centred margin shrinks 50 to 46 before centring: (200 - 46) / 2 = 77. Hidden
    // blocks take no room in a stack: 20 + 30 = 50. From the bottom, 200 - 20 - 40 = 140. Two auto
    // widths share 300 - 100, 100 each. 90% of 300 is 270, limited to 150. Children of 30 each,
    // margin included, add up to 60.
    const Row rows[] = {
        { "percent of the inner width", "<p width='400' height='300' padding-left='10' padding-right='10'/><c width='50%' height='20'/>",
          "<body class='p'><block id='c' class='c'/></body>", "c", { 10, 0, 190, 20 } },
        { "margins shrink and move", "<p width='400' height='300' padding-left='10' padding-right='10'/><c width='50%' height='20' margin-left='5' margin-right='5'/>",
          "<body class='p'><block id='c' class='c'/></body>", "c", { 15, 0, 180, 20 } },
        { "W/H width capped keeps its proportion", "<p width='100' height='400'/><c width='50W' height='300'/>",
          "<body class='p'><block id='c' class='c'/></body>", "c", { 0, 0, 100, 200 } },
        { "right placement", "<p width='300' height='100' padding-left='7'/><c width='50' height='10' xPositionning='right' margin-right='3'/>",
          "<body class='p'><block id='c' class='c'/></body>", "c", { 257, 0, 47, 10 } },
        { "centred in a displayed parent", "<p width='200' height='100'/><c width='50' height='10' xPositionning='center' margin-left='4'/>",
          "<body class='p'><block id='c' class='c'/></body>", "c", { 77, 0, 46, 10 } },
        { "third of a top stack", "<p width='100' height='200'/><t yPositionning='top' width='10'/><a height='20'/><b height='30'/><h visible='false' height='99'/><d height='40'/>",
          "<body class='p'><block class='t a'/><block class='t b'/><block class='t h'/><block id='d' class='t d'/></body>", "d", { 0, 50, 10, 40 } },
        { "bottom stack", "<p width='100' height='200'/><t yPositionning='bottom' width='10'/><a height='20'/><d height='40'/>",
          "<body class='p'><block class='t a'/><block id='d' class='t d'/></body>", "d", { 0, 140, 10, 40 } },
        { "auto sizes share what is left", "<p width='300' height='50'/><l xPositionning='left' height='10'/><f width='100'/><a width='auto'/>",
          "<body class='p'><block class='l f'/><block class='l a'/><block id='last' class='l a'/></body>", "last", { 200, 0, 100, 10 } },
        { "minimum and maximum sizes", "<p width='300' height='50'/><c width='90%' max-width='50%' min-height='25' height='5'/>",
          "<body class='p'><block id='c' class='c'/></body>", "c", { 0, 0, 150, 25 } },
        { "position limits", "<p width='300' height='50'/><c x='500' max-x='20' y='-9' min-y='2' width='1' height='1'/>",
          "<body class='p'><block id='c' class='c'/></body>", "c", { 20, 2, 1, 1 } },
        { "children size", "<p width='300' height='50'/><k width='children' height='10'/><c width='30' height='5'/>",
          "<body class='p'><block id='k' class='k'><block class='c'/><block class='c' margin-left='2'/></block></body>", "k", { 0, 0, 60, 10 } },
        { "an explicit desktop mode 0 is not placed", "<p width='300' height='50'/><c width='30' height='5' x='3' isOnDesktop='0'/>",
          "<body class='p'><block id='c' class='c'/></body>", "c", { 0, 0, 0, 0 } },
    };

    for (const auto& row : rows)
    {
        // Local to the loop, so each row ends with the manager deleted and the next one starts
        // fresh.
        Skin skin (row.styles, row.body);
        ASSERT_EQ (skin.loadResult, LayoutManager::loaded) << row.name;
        EXPECT_EQ (skin.boundsOf (row.id), row.expected) << row.name;
    }
}

TEST (LayoutPasses, CircularSizesEndInsideTheParent)
{
    // The width of c is taken from its height and its height from its width, so neither has a
    // starting value. No exact size is expected, only that the calculation ends and stays within
    // the parent.
    Skin skin ("<p width='300' height='50'/><c width='50W' height='200H'/><k width='auto' height='50W'/>",
               "<body class='p'><block id='c' class='c'/><block id='k' class='k'><block class='k'/></block></body>");
    ASSERT_EQ (skin.loadResult, LayoutManager::loaded);

    for (const auto* id : { "c", "k" })
    {
        const auto bounds = skin.boundsOf (id);
        // An id that was not found would fail here too, as its -1 position lies outside.
        EXPECT_TRUE (juce::Rectangle<int> (0, 0, 300, 50).contains (bounds)) << id << " " << bounds.toString();
    }
}

TEST (LayoutPasses, TheBodyTakesTheWindowSizeOrGivesItOne)
{
    struct Row { int windowWidth; int windowHeight; const char* bodyStyle; juce::Rectangle<int> root; juce::Point<int> window; };
    // Each missing window dimension is filled in by itself: 800 by 0 becomes 800 by 720. In the
    // last row the body's own size wins and the window is resized to it; with no parent to measure
    // against, 50% counts as plain 50, not half of 640.
    const Row rows[] = {
        { 0, 0, "", { 0, 0, 1280, 720 }, { 1280, 720 } },
        { 800, 0, "", { 0, 0, 800, 720 }, { 800, 720 } },
        { 640, 480, "", { 0, 0, 640, 480 }, { 640, 480 } },
        { 640, 480, "<p width='50%' height='600'/>", { 0, 0, 50, 600 }, { 50, 600 } },
    };

    for (const auto& row : rows)
    {
        // Declared before the skin, so it outlives the manager that was given its address.
        juce::Component window;
        window.setSize (row.windowWidth, row.windowHeight);
        Skin skin (row.bodyStyle, "<body class='p'/>", &window);
        auto* root = LayoutManager::getInstance().getRootComponent();
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (root->getBounds(), row.root);
        EXPECT_EQ (juce::Point<int> (window.getWidth(), window.getHeight()), row.window);
        // The described style ends up holding the resulting width as a number, even where the skin
        // gave none.
        EXPECT_EQ (root->describedStyle.width.getValue(), row.root.getWidth());
    }
}

TEST (LayoutPasses, PreventedMotionStillComputesTheDisplayedValues)
{
    Skin skin ("<p width='300' height='50'/><c width='30' height='5'/>", "<body class='p'><block id='c' class='c'/></body>");
    auto& manager = LayoutManager::getInstance();
    auto* c = manager.findComponent ("c");
    // Only the description changes here; the component stays 30 wide until a pass applies it.
    c->describedStyle.setProperty ("width", "60");

    manager.setPreventComponentMotion (true);
    // The last argument is the stamp that the computed values carry afterwards. The pass
    // calculates 60 for the displayed style but leaves the component where it is.
    manager.updateLayout (nullptr, false, false, true, 7);
    EXPECT_EQ (c->getWidth(), 30);
    EXPECT_EQ (c->displayedStyle.width.getValue(), 60);
    EXPECT_EQ (c->displayedStyle.width.getStamp(), 7);

    manager.setPreventComponentMotion (false);
    // This switch is stronger than the one above: it stops the pass itself, which then returns
    // false, unless the fourth argument is true.
    manager.setPreventLayoutUpdate (true);
    EXPECT_FALSE (manager.updateLayout (nullptr, false, false, false, 8));
    EXPECT_TRUE (manager.updateLayout (nullptr, false, false, true, 9));
    EXPECT_EQ (c->getWidth(), 60);
}

TEST (LayoutPasses, AFirstAnimatedAppearanceFadesIn)
{
    Skin skin ("<p width='300' height='50'/><c width='30' height='5' visible='false'/>", "<body class='p'><block id='c' class='c'/></body>");
    auto& manager = LayoutManager::getInstance();
    auto* c = manager.findComponent ("c");
    EXPECT_FALSE (c->isVisible());
    // A block that is invisible at load is skipped by the layout, so its later appearance counts
    // as the first.
    EXPECT_FALSE (c->laidOut);

    c->describedStyle.visible.setValue (true);
    // The second argument asks for animation. The bounds are set at once, since there is no
    // earlier place to move from, and only the fade takes time.
    manager.updateLayout (nullptr, true, false, true, 1);
    EXPECT_EQ (c->getBounds(), juce::Rectangle<int> (0, 0, 30, 5));
    EXPECT_TRUE (c->laidOut);
    EXPECT_TRUE (juce::Desktop::getInstance().getAnimator().isAnimating (c));
    // Finishes the fade at once instead of running the message loop, and the component must end up
    // visible.
    manager.cancelAnimations (c, true);
    EXPECT_TRUE (c->isVisible());
}

} // namespace LayoutPassesTest
