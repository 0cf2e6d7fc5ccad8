/*
 * Tests the console by itself, without a skin: line colours, the order of lines from several
 * threads, the bound on their number, and when its window opens. Lines logged on the message
 * thread are kept at once, while those from a worker travel as posted messages and appear when the
 * message loop runs. The tests therefore join the worker first and run the messages after. The log
 * and the text view are checked against each other, since both must drop the same old lines.
 */
#include "maquillage/widgets/DeveloperConsole.h"
#include "maquillage/widgets/DeveloperWindow.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

using namespace maquillage;

namespace DeveloperConsoleTest
{

/** A console of its own per test, deleted afterwards. */
class Console : public ::testing::Test
{
protected:
    // Also creates the console here, before a test starts a worker, so the worker finds an
    // existing instance.
    Console() { DeveloperConsole::getInstance().setShowOnLog (false); }

    // The window goes first and takes the console along if it is one of its pages; the second call
    // covers tests that never opened a window. Running the messages last keeps leftover lines from
    // reaching the next test.
    ~Console() override
    {
        DeveloperWindow::deleteInstance();
        DeveloperConsole::deleteInstance();
        test_support::runPostedMessages();
    }

    static DeveloperConsole& console() { return DeveloperConsole::getInstance(); }

    static juce::StringArray texts()
    {
        juce::StringArray lines;

        for (const auto& line : console().getLines())
            lines.add (line.text);

        return lines;
    }
};

TEST_F (Console, EachLineKeepsItsLevelsColour)
{
    struct Case
    {
        int level;
        juce::uint32 argb;
    };

    // Levels 0 to 4 have colours of their own. 7 and -1 stand for values beyond either end, which
    // fall back to light grey.
    const Case cases[] = { { 0, 0xffffffff }, { 1, 0xff90ee90 }, { 2, 0xffadd8e6 }, { 3, 0xffffa500 }, { 4, 0xffff0000 }, { 7, 0xffd3d3d3 }, { -1, 0xffd3d3d3 } };

    for (const auto& c : cases)
    {
        console().log ("level " + juce::String (c.level), c.level);
        EXPECT_EQ (DeveloperConsole::colourForLevel (c.level).getARGB(), c.argb) << c.level;
    }

    const auto& output = console().getOutput();
    EXPECT_TRUE (output.isReadOnly());
    EXPECT_TRUE (output.isMultiLine());
    EXPECT_EQ (output.getText().upToFirstOccurrenceOf ("\n", false, false), "level 0");
    EXPECT_EQ (output.findColour (juce::TextEditor::textColourId).getARGB(), 0xffd3d3d3u) << "light grey between lines";
    EXPECT_EQ (console().getName(), "DeveloperConsole");
    EXPECT_EQ (console().getBounds(), juce::Rectangle<int> (50, 50, 500, 400));
}

TEST_F (Console, LinesFromAWorkerArriveInOrderAfterThoseLoggedBefore)
{
    // The break inside this text must not split it: it stays one entry in the log.
    const juce::String nonAscii = juce::CharPointer_UTF8 ("caf\xc3\xa9 \xe2\x86\x92 multi\nline");
    console().log ("before", DeveloperConsole::info);

    std::thread worker ([&] {
        for (int i = 0; i < 100; ++i)
            console().log ("worker " + juce::String (i), i % 5);

        console().log (nonAscii, DeveloperConsole::error);
    });

    // Logged on the message thread while the worker's lines are on their way.
    console().log ("meanwhile", DeveloperConsole::warning);
    worker.join();
    // At most "before" and "meanwhile" can be there, both logged on this thread. The worker has
    // finished, but its 101 lines wait until the messages run, so this check has to come before
    // that.
    EXPECT_LE (console().getLines().size(), 2) << "worker lines wait for the message thread";

    ASSERT_TRUE (test_support::runPostedMessages());
    auto lines = texts();
    // The place of "meanwhile" among the worker's lines is not part of the test. Without it, 1 +
    // 100 + 1 = 102 lines remain.
    lines.removeString ("meanwhile");
    ASSERT_EQ (lines.size(), 102);
    EXPECT_EQ (lines[0], "before");

    // Offset by one because "before" holds index 0.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (lines[i + 1], "worker " + juce::String (i));

    EXPECT_EQ (lines[101], nonAscii) << "line breaks and non-ASCII text survive";
    EXPECT_TRUE (console().getOutput().getText().contains (nonAscii));
}

TEST_F (Console, WithShowOnLogClearedAnErrorNeitherOpensNorRaisesIt)
{
    console().log ("broken skin", DeveloperConsole::error);
    EXPECT_FALSE (console().isShowing());
    EXPECT_EQ (DeveloperWindow::getInstanceWithoutCreating(), nullptr);
}

TEST_F (Console, WithShowOnLogSetALineOpensItsWindow)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs a display";

    // Must come before the log call, as the fixture has switched opening off.
    console().setShowOnLog (true);
    console().log ("warning", DeveloperConsole::warning);
    auto* window = DeveloperWindow::getInstanceWithoutCreating();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (console().isShowing());

    console().log ("shown error", DeveloperConsole::error);
    EXPECT_TRUE (console().getOutput().getText().endsWith ("warning\nshown error\n"));

    // A burst logged while it shows reaches the view by itself at the message loop's next turn,
    // every line in order, and past the bound the view drops what the log drops.
    juce::String expected;
    // Ten lines past the bound, so that the oldest have to go.
    for (int i = 0; i < DeveloperConsole::maxLines + 10; ++i)
    {
        console().log ("burst " + juce::String (i), i % 3 == 0 ? DeveloperConsole::info : DeveloperConsole::warning);
        expected << "burst " << i << "\n";
    }

    ASSERT_TRUE (test_support::runPostedMessages());
    const juce::TextEditor* view = nullptr;
    // The view is looked up among the children and not through getOutput(), so the check rests on
    // the message loop's turn alone and not on anything the accessor may do. Being read-only sets
    // it apart from an editor that takes input.
    for (auto* child : console().getChildren())
        if (auto* editor = dynamic_cast<const juce::TextEditor*> (child); editor != nullptr && editor->isReadOnly())
            view = editor;

    ASSERT_NE (view, nullptr);
    const auto lines = texts();
    EXPECT_TRUE (view->getText().startsWith (lines[0] + "\n"));
    // Cuts the expected text down to the lines still kept: if "burst 10" is now the oldest, it
    // begins there. The line break in the search text keeps "burst 1" from matching "burst 10".
    EXPECT_TRUE (view->getText().endsWith (expected.fromFirstOccurrenceOf (lines[0] + "\n", true, false)));
}

TEST_F (Console, KeepsABoundedNumberOfLines)
{
    for (int i = 0; i < DeveloperConsole::maxLines + 10; ++i)
        console().log ("line " + juce::String (i), DeveloperConsole::info);

    const auto lines = texts();
    // An upper limit and not an exact count, so the console may drop several old lines at a time.
    // The newest line must survive in either case.
    EXPECT_LE (lines.size(), DeveloperConsole::maxLines);
    EXPECT_EQ (lines[lines.size() - 1], "line " + juce::String (DeveloperConsole::maxLines + 9));
    EXPECT_TRUE (console().getOutput().getText().startsWith (lines[0] + "\n")) << "the view drops the same lines";
}

TEST_F (Console, DeletedWhileWorkerLinesAreQueued)
{
    std::thread worker ([] {
        for (int i = 0; i < 200; ++i)
            DeveloperConsole::getInstance().log ("late " + juce::String (i), DeveloperConsole::warning);
    });
    // Has to come before the deletion: a worker still running would call getInstance() and create
    // another console.
    worker.join();

    DeveloperConsole::deleteInstance();
    EXPECT_EQ (DeveloperConsole::getInstanceWithoutCreating(), nullptr);
    // The queued messages now run without their console. They must neither use the deleted one nor
    // bring a new one to life, which the live count of 0 confirms.
    ASSERT_TRUE (test_support::runPostedMessages()) << "the queued lines are dropped with their console";
    EXPECT_EQ (DeveloperConsole::getLiveInstanceCount(), 0);
}

} // namespace DeveloperConsoleTest
