/*
 * Checks the objects scripts get from getComponent and getComponents against the real layout. A
 * script goes through run, whose result text is compared; where the C++ side must show a change as
 * well, the test first runs the posted messages or loops until a condition holds, because writes
 * reach elements and widgets on the message thread. The fixture leaves three objects in global
 * script variables, which last until the next skin load makes a new context. The later tests turn
 * to objects whose element is gone, to odd receivers and values, and to a script that races the
 * message thread.
 */
#include "maquillage/scripting/ScriptElementObjects.h"
#include "tests/maquillage/scripting/ElementSkinFixture.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace maquillage;

namespace ScriptElementObjectsTest
{

using element_skin_fixture::ElementSkinFixture;

class ElementObjects : public ElementSkinFixture
{
protected:
    ElementObjects()
    {
        // The variables are global so that later run calls of the same test can use them. A test
        // that reloads the skin loses them and has to fetch its objects again.
        run ("var p = getComponent ('panel'), f = getComponent ('first'), s = getComponent ('scroller');");
    }
};

// An id is compared as text, so the number 42 finds the element with id "42". Two calls for one id
// give two objects, so scripts can't compare elements with ===. A missing element gives undefined
// from getComponent, while getComponents still answers an object that carries the id text in ids.
TEST_F (ElementObjects, ComponentsAreFoundByTheirIdText)
{
    // The last case pins names and order of the accessors on the prototype.
    // getOwnPropertyDescriptors also reports properties that aren't enumerable, so an extra helper
    // left on the prototype would show up here. A new property has to be added to this list and to
    // the count below.
    const script_results::Case cases[] = {
        { "getComponent ('nothing') === undefined", "true" },
        { "getComponent () === undefined", "true" },
        { "getComponent (42) !== undefined", "true" },
        { "getComponent ('panel') !== getComponent ('panel')", "true" },
        { "typeof getComponents ('nothing')", "object" },
        { "getComponents (12).ids", "12" },
        { "getComponents ().ids", "undefined" },
        // The accessor functions stay inside the objects.
        { "[typeof _elementProperty, typeof _setElementProperty, typeof _elementsVisible, typeof _setElementsVisible].join()",
          "undefined,undefined,undefined,undefined" },
        { "Object.keys (Object.getOwnPropertyDescriptors (Object.getPrototypeOf (p))).join()",
          "text,tooltip,visible,animateVisible,enabled,isOnDesktop,desktopFlags,active,value,x,animatedX,minX,maxX,"
          "xRelativeToScreen,y,animatedY,minY,maxY,yRelativeToScreen,width,animatedWidth,minWidth,maxWidth,height,"
          "animatedHeight,minHeight,maxHeight,marginTop,marginBottom,marginLeft,marginRight,viewportX,animateViewportX,"
          "viewportY,animateViewportY,paddingTop,paddingBottom,paddingLeft,paddingRight,borderColor,borderColorOver,"
          "backgroundColor,backgroundColorActive,backgroundOverlayColor,backgroundOverlayColorActive,backgroundImage,"
          "dropHighlightClass" },
    };

    for (auto& c : cases)
        EXPECT_EQ (c.result, run (c.script)) << c.script;

    // This list drives the coercion test further down; a property missing from it would go
    // unchecked there, so its size must agree with the names the prototype shows.
    EXPECT_EQ (47, ScriptElementObjects::getPropertyNames().size());
}

// The cases run in order on the same three objects, so a value written by one case is still there
// for the next ones. Moving or inserting a case can change what a later one reads.
TEST_F (ElementObjects, PropertiesReadBackWhatWasWritten)
{
    // Numbers lose their fraction toward zero (2.9 gives 2, 3.7 gives 3), and margins are held
    // within plus and minus 1000000. Switches follow script truth, so the text 'false' turns
    // active on and '' turns it off. Colours read back as eight hex digits with alpha first:
    // '#ff0000' becomes FFFF0000, and a text that is no colour becomes FFFFFFFF. A width of '50%'
    // reads as the resulting 400, and dropHighlightClass reads back empty even after a write.
    const script_results::Case cases[] = {
        { "p.text = 'Caf\\u00e9\\nline 2'; p.text", "Caf\xc3\xa9\nline 2" },
        { "p.tooltip = 12; p.tooltip", "12" },
        { "p.enabled = 0; p.enabled", "false" },
        { "p.enabled = 'yes'; p.enabled", "true" },
        { "p.active = 'false'; p.active", "true" },
        { "p.active = ''; p.active", "false" },
        { "p.value = 2.9; p.value", "2" },
        { "p.value = -2.9; p.active", "false" },
        { "p.isOnDesktop", "0" },
        { "p.desktopFlags = 5; p.desktopFlags", "5" },
        { "f.x = 12; var a = f.x; f.x = '12px'; [a, f.x].join()", "12,12" },
        { "f.width = '50%'; f.width", "400" },
        { "f.height = 30; f.height", "30" },
        { "f.minWidth = 500; var a = f.minWidth; f.minWidth = undefined; [a, f.minWidth].join()", "500,0" },
        { "f.maxHeight = '40%'; f.maxHeight", "40" },
        { "f.marginTop = '8'; var a = f.marginTop; f.marginTop = 8; [a, f.marginTop].join()", "8,8" },
        { "f.paddingLeft = 3.7; f.paddingLeft", "3" },
        { "f.marginLeft = 2147483647; f.marginLeft", "1000000" },
        { "f.marginRight = '-99999999999'; f.marginRight", "-1000000" },
        { "p.backgroundColor = '#ff0000'; p.backgroundColor", "FFFF0000" },
        { "p.borderColor = '80102030'; p.borderColor", "80102030" },
        { "p.backgroundOverlayColorActive = 'no colour at all'; p.backgroundOverlayColorActive", "FFFFFFFF" },
        { "p.backgroundImage = 'images/a.png'; p.backgroundImage", "images/a.png" },
        { "p.dropHighlightClass = 'hover'; p.dropHighlightClass === ''", "true" },
        { "s.viewportX = 30; s.viewportY = 20; [s.viewportX, s.viewportY, p.viewportX].join()", "30,20,0" },
    };

    // The first expected text holds é as the two bytes c3 a9, which fromUTF8 turns into the single
    // character the script returns.
    for (auto& c : cases)
        EXPECT_EQ (juce::String::fromUTF8 (c.result), run (c.script)) << c.script;

    // Without this the checks below could look at a widget that has not yet been given the last
    // writes.
    test_support::runPostedMessages();
    // Two leading characters are cut from the widget's text and the rest must be ff0000 in lower
    // case, whereas scripts read the colour in upper case. An empty text stays empty, so a failure
    // shows that no colour arrived.
    EXPECT_EQ ("#ff0000", widget ("panel")->background.isEmpty() ? juce::String() : "#" + widget ("panel")->background.substring (2))
        << "the widget is told the colour";
    // The last value written was -2.9, so the fraction must be dropped before the widget gets it.
    EXPECT_TRUE (widget ("panel")->value.isInteger());
    // The script reads 0 for the cleared limit, which could also mean a limit of 0; the style
    // tells the two apart.
    EXPECT_FALSE (find ("first")->describedStyle.minWidth.isSet()) << "undefined clears the limit";
    // The script read the plain number 40, but the unit has to survive so that the limit remains
    // relative.
    EXPECT_EQ (LayoutPosition::percent, find ("first")->describedStyle.maxHeight.getUnit());
}

TEST_F (ElementObjects, VisibilityShowsAndHidesWithTheLayout)
{
    // A hidden element gives up its room: with the first row gone, the second moves up to y 0.
    EXPECT_EQ ("false", run ("f.visible = false; f.visible"));
    test_support::runPostedMessages();
    EXPECT_FALSE (find ("first")->isVisible());
    EXPECT_EQ (0, find ("second")->getY());

    // The property reads as its target straight away while the layout takes time to follow, hence
    // the wait until the second row is back at 50, below the first.
    EXPECT_EQ ("true", run ("f.animateVisible = 1; f.animateVisible"));
    EXPECT_TRUE (test_support::runMessageLoopUntil ([] { return find ("second")->getY() == 50; }, 30000));
    EXPECT_TRUE (find ("first")->isVisible());
}

TEST_F (ElementObjects, ScreenPositionsAreReadAndSetInWindowCoordinates)
{
    // With the window in the screen's corner, window and screen coordinates are meant to coincide,
    // so the point from localPointToGlobal can be compared with what the script reads.
    window.setTopLeftPosition (0, 0);
    const auto origin = find ("second")->localPointToGlobal (juce::Point<int>());
    EXPECT_EQ (juce::String (origin.x) + "," + juce::String (origin.y),
               run ("var g = getComponent ('second'); [g.xRelativeToScreen, g.yRelativeToScreen].join()"));

    // The variable g is left over from the previous script. A text that is no number must leave y
    // where it was, which the last check compares with the origin taken at the start.
    run ("g.xRelativeToScreen = 25; g.yRelativeToScreen = 'ignored';");
    test_support::runPostedMessages();
    // The setter takes a window coordinate but the element is placed relative to its parent. If
    // the list began at x 5, the element would have to land at 20 to give 25.
    EXPECT_EQ (25, find ("second")->getX() + find ("list")->getX());
    EXPECT_EQ (origin.y, find ("second")->localPointToGlobal (juce::Point<int>()).y);
}

TEST_F (ElementObjects, AnimatedChangesArrive)
{
    run ("s.animateViewportY = 50; f.animatedWidth = 300; f.animatedHeight = '20px';");
    EXPECT_TRUE (test_support::runMessageLoopUntil ([] { return find ("scroller")->getScrollY() == 50; }, 30000));
    EXPECT_EQ ("50", run ("s.animateViewportY"));
    // Width and height are animated side by side, so both are awaited in one condition; testing
    // one after the other's wait could catch the second halfway.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([] { return find ("first")->getBounds().getWidth() == 300
                                                                && find ("first")->getHeight() == 20; }, 30000));
}

TEST_F (ElementObjects, GroupsShowAndHideEveryElementOfTheirId)
{
    // One write to the group object has to reach all elements that share the id, and the group
    // then reads as hidden.
    EXPECT_EQ ("false", run ("var t = getComponents ('twin'); t.visible = false; t.visible"));
    test_support::runPostedMessages();

    for (auto* twin : layout().findComponents ("twin"))
        EXPECT_FALSE (twin->isVisible());

    // A group without elements counts as visible, as a test over an empty set holds.
    EXPECT_EQ ("true", run ("getComponents ('nothing').visible"));
    // The object finds its elements through ids. Once that is deleted the write does nothing, and
    // the twins stay hidden from the first step.
    run ("delete t.ids; t.visible = true;");
    test_support::runPostedMessages();
    EXPECT_FALSE (find ("twin")->isVisible()) << "an object without ids changes nothing";

    run ("getComponents ('twin').visible = 'yes';");
    test_support::runPostedMessages();

    for (auto* twin : layout().findComponents ("twin"))
        EXPECT_TRUE (twin->isVisible());
}

TEST_F (ElementObjects, ObjectsOfDeletedElementsAreGone)
{
    // The reads follow removeChild within the same script, so the object must notice the deletion
    // without waiting for a later script.
    EXPECT_EQ ("true", run ("var gone = getComponent ('second'); removeChild ('second');"
                                 "[gone.text, gone.width, gone.visible, gone.backgroundColor].every (v => v === undefined)"));
    // The final 'ok' is reached only if none of the writes threw; writing to a deleted element is
    // silently dropped.
    EXPECT_EQ ("ok", run ("gone.text = 'x'; gone.visible = false; gone.width = '10%'; gone.viewportX = 3; 'ok'"));
    test_support::runPostedMessages();
    EXPECT_EQ (nullptr, find ("second"));

    // An element built anew under the same id is another element.
    run (R"(appendChild ('list', '<block id="second" class="row"/>');)");
    // The old object remains tied to the element it was made for. If it looked its id up again, it
    // would find the new element and the first answer would be false.
    EXPECT_EQ ("true,false", run ("[gone.text === undefined, getComponent ('second').text === undefined].join()"));
}

TEST_F (ElementObjects, ChangesPostedBeforeASkinReloadReachNothing)
{
    // Three kinds of change are left behind: a text, a size and a colour. Whether they reached the
    // old elements or were still waiting, the reloaded ones must show none of them.
    run ("p.text = 'late'; p.width = 10; p.backgroundColor = 'red';");
    // Makes sure there was a widget before the reload; afterwards the test asks for the panel's
    // widget again instead of using this pointer.
    auto* before = widget ("panel");
    ASSERT_NE (nullptr, before);
    loadSkin();
    test_support::runPostedMessages();

    ASSERT_NE (nullptr, widget ("panel"));
    EXPECT_EQ ("", widget ("panel")->text);
    EXPECT_EQ ("undefined", run ("typeof p")) << "the new context starts empty";
    // The dropped write asked for a width of 10, so a larger one shows that the skin's own layout
    // applies.
    EXPECT_EQ ("true", run ("getComponent ('panel').width > 10"));
}

TEST_F (ElementObjects, ObjectsNotMadeByGetComponentReadNothing)
{
    // The accessors sit on the prototype and can be called with a receiver that has no element:
    // they then read undefined and write nothing. Object.assign copies own properties, so q gets
    // neither accessors nor element, and q.text becomes an ordinary property that leaves p alone.
    const script_results::Case cases[] = {
        { "Object.create (Object.getPrototypeOf (p)).text === undefined", "true" },
        { "Object.getOwnPropertyDescriptor (Object.getPrototypeOf (p), 'text').get.call (7) === undefined", "true" },
        { "Object.getOwnPropertyDescriptor (Object.getPrototypeOf (p), 'text').set.call ({}, 'x'); p.text", "" },
        { "var q = Object.assign ({}, p); q.text = 'copy'; p.text", "" },
    };

    for (auto& c : cases)
        EXPECT_EQ (c.result, run (c.script)) << c.script;
}

TEST_F (ElementObjects, HostileValuesAreCoercedWithoutThrowing)
{
    // Huge texts take long under a sanitizer: the scripts must not be stopped for it.
    manager().setScriptTimeLimit (60000);
    run ("var huge = '\\u00e9'.repeat (256 * 1024);\n"
         "var hostile = [NaN, undefined, null, {}, [1, [2]], huge, -1e300, '\\ud800', Symbol.iterator];");

    // One script a property, each value assigned and read back in turn.
    for (auto& name : ScriptElementObjects::getPropertyNames())
        EXPECT_EQ ("ok", run ("try { for (const v of hostile) { p." + name + " = v; var r = p." + name + "; } 'ok'; }"
                              " catch (e) { 'threw ' + e; }")) << name;

    test_support::runPostedMessages();
    EXPECT_NE (nullptr, find ("panel"));
    // After all the odd writes the object still works, and a long text comes back whole, not
    // shortened.
    EXPECT_EQ ("true", run ("p.text = huge; p.text === huge"));
}

TEST_F (ElementObjects, ElementsDeletedWhileAScriptUsesThemAreNeverTouched)
{
    // Written on the script thread and read in the test's loop on the message thread, so both are
    // atomic.
    std::atomic<int> ticks { 0 };
    std::atomic<bool> finished { false };
    addFunctionAndReload ("tick", [&] (const juce::Array<juce::var>&) {
        ++ticks;
        return juce::var();
    });
    addFunctionAndReload ("finish", [&] (const juce::Array<juce::var>&) {
        finished = true;
        return juce::var();
    });

    // Every reading waits for the message thread, which is busy deleting: the script runs long.
    manager().setScriptTimeLimit (120000);
    // A round takes the list when the first row is missing at that moment. The values change with
    // i: round 10 gives marginTop 3, visible true and width '10%'. A round that threw would end
    // the script before its tick and before finish.
    manager().queueScript ("for (let i = 0; i < 200; ++i) {\n"
                           "  const r = getComponent ('first') || getComponent ('list');\n"
                           "  r.text = 'run ' + i; r.marginTop = i % 7; r.visible = i % 3 != 0; r.width = (i % 50) + '%';\n"
                           "  const seen = [r.text, r.width, r.x, r.active, r.backgroundColor];\n"
                           "  tick();\n"
                           "}\n"
                           "finish();", "careless.js");

    // Meanwhile the message thread deletes the element the script holds and builds it anew.
    const auto deadline = juce::Time::getMillisecondCounter() + 120000;

    // Ends when the script reports that it is done, or after two minutes, so a script that hangs
    // makes the test fail instead of blocking the run.
    while (! finished.load() && juce::Time::getMillisecondCounter() < deadline)
    {
        // The script's reads are answered while the loop runs; then the element is removed and
        // rebuilt, so the script's object can lose its element between any two accesses.
        test_support::runMessageLoopFor (5);
        layout().removeChild ("first", 0);
        layout().appendChild ("list", R"(<block id="first" class="row"/>)");
    }

    test_support::runPostedMessages();
    // Exactly 200 ticks show that no round was cut short by an exception.
    EXPECT_EQ (200, ticks.load());
    EXPECT_NE (nullptr, find ("first"));
}

} // namespace ScriptElementObjectsTest
