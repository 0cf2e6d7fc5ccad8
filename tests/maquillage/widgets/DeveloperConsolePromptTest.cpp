/*
 * Types into the developer console with simulated key presses and checks what reaches its log,
 * text view, history and toolbar. A line entered at the prompt is echoed with "> ", run in the
 * skin's script context, and answered with a "< " line if it has a result to show. The fixture
 * hands each console test an empty log and a console that does not open its window by itself. The
 * history is also tested on a bare editor, without skin or console.
 */
#include "maquillage/widgets/CustomToolbarTextEditor.h"
#include "maquillage/widgets/DeveloperConsoleToolbarItemFactory.h"
#include "tests/maquillage/widgets/DeveloperToolsFixture.h"

using namespace maquillage;
using namespace developer_tools_fixture;

namespace DeveloperConsolePromptTest
{

using Prompt = DeveloperToolsFixture;

TEST_F (Prompt, ATypedLineRunsInTheSkinsContextAndItsResultIsShown)
{
    struct Case
    {
        const char* typed;
        const char* shown; // the result line, or null when only the echo is logged
    };

    // The order matters: the third line reads the variable which the second one declares.
    const Case cases[] = {
        { "6 * 7", "< 42" },
        { "var typed = 'yes'; typed", "< yes" },
        { "typed + '!'", "< yes!" }, // the context keeps what earlier lines made
        { "''", nullptr },
        { "'caf\xc3\xa9'.length", "< 4" },
        { "skinLoaded", "< true" }, // the skin's own scripts share the context
    };

    for (const auto& c : cases)
    {
        // The source text is UTF-8 and has to be decoded as such. The last letter of the accented
        // word takes two bytes but is one character, so its length is 4, where counting bytes
        // would give 5.
        const auto typed = juce::String (juce::CharPointer_UTF8 (c.typed));
        console().clear();
        enter (typed);

        juce::StringArray expected { "> " + typed };

        if (c.shown != nullptr)
            expected.add (c.shown);

        // Only the prompt's own lines: the runtime may log on its own meanwhile.
        juce::StringArray promptLines;

        for (const auto& line : logTexts())
            if (line.startsWith ("> ") || line.startsWith ("< "))
                promptLines.add (line);

        // Comparing whole lists also catches a surplus line, such as a result printed for the
        // entry that expects none.
        EXPECT_EQ (promptLines, expected) << typed;
        EXPECT_TRUE (console().getOutput().getText().contains (expected.joinIntoString ("\n"))) << typed;
        EXPECT_TRUE (console().getCommandLine().isEmpty()) << "the history takes the line";
    }

    // clear() ran before every entry, so this also shows that clearing the log leaves the history
    // alone.
    EXPECT_EQ (console().getCommandLine().getHistory().size(), (int) std::size (cases));
}

TEST_F (Prompt, AFailingLineLeavesItsErrorToTheRuntimeAndPrintsNoResult)
{
    // The open parenthesis is never closed, so the line fails to parse and nothing of it runs.
    enter ("no_such_function (");
    ASSERT_TRUE (logContains ("SyntaxError"));
    EXPECT_TRUE (logTexts().contains ("> no_such_function ("));
    // Joining with line breaks makes "\n< " match at the start of a log line alone. A result would
    // follow the echo, so it would have a break before it.
    EXPECT_FALSE (logTexts().joinIntoString ("\n").contains ("\n< "));

    enter ("1 + 1");
    EXPECT_TRUE (logTexts().contains ("< 2")) << "the prompt still works after an error";
}

TEST_F (Prompt, SearchStepsThroughOccurrencesAndStaysAtTheEnd)
{
    // Log lines are only ever shown: searching them must not run them.
    for (auto* line : { "alpha one", "globalThis.ran = 'alpha'", "beta alpha" })
        console().log (line, DeveloperConsole::info);

    const auto text = console().getOutput().getText();
    auto* search = dynamic_cast<CustomToolbarTextEditor*> (toolbarItem (DeveloperConsoleToolbarItemFactory::searchId));
    ASSERT_NE (search, nullptr);
    auto& box = search->getEditor();

    type (box, "alpha");
    test_support::runPostedMessages();
    EXPECT_EQ (console().getSearchMatch(), juce::Range<int> (0, 5));
    EXPECT_EQ (console().getOutput().getHighlightedRegion(), juce::Range<int> (0, 5));

    // With just the three lines in the log, "alpha" starts at 0, 28 and 40: the first line takes
    // 10 characters with its break, and the second has 18 before the word. Each search resumes 5
    // characters on, past the match before it.
    const auto second = text.indexOf (5, "alpha");
    const auto third = text.indexOf (second + 5, "alpha");
    const juce::Range<int> atEnd = juce::Range<int>::emptyRange (text.length());

    // The end is expected twice: the third Return runs out of matches and moves there, and the
    // fourth must stay instead of wrapping round to the first.
    for (auto expected : { juce::Range<int> (second, second + 5), juce::Range<int> (third, third + 5), atEnd, atEnd })
    {
        press (box, juce::KeyPress::returnKey);
        EXPECT_EQ (console().getSearchMatch(), expected);
    }

    type (box, "x"); // "alphax" occurs nowhere
    test_support::runPostedMessages();
    EXPECT_EQ (console().getSearchMatch(), atEnd);

    // The second argument sends the change notice, without which the search would not hear of the
    // emptied box.
    box.setText ({}, true);
    test_support::runPostedMessages();
    EXPECT_EQ (console().getSearchMatch(), juce::Range<int>()) << "an empty search is found at the start";
    // The second log line would have set this variable had searching or Return run it as script.
    EXPECT_EQ (evaluate ("typeof ran"), "undefined");
}

TEST_F (Prompt, ToolbarOffersClearReloadAndSearchButNotTheDebuggerSwitch)
{
    auto& toolbar = console().getToolbar();
    ASSERT_EQ (toolbar.getNumItems(), 3);

    const juce::StringArray names { "Clear", "Reload Skin", "Search" };
    // Id 2 is left out of the toolbar, but the factory can still make that item, as checked below.
    const int ids[] = { 1, 3, 4 };

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (toolbar.getItemId (i), ids[i]);
        EXPECT_EQ (toolbar.getItemComponent (i)->getName(), names[i]);
        EXPECT_EQ (toolbar.getItemComponent (i)->getComponentID(), juce::String (ids[i]));
    }

    DeveloperConsoleToolbarItemFactory factory (console());
    // The caller owns what createItem() returns. Id 2 yields a toggling button, while the unknown
    // id 5 yields null.
    std::unique_ptr<juce::ToolbarItemComponent> debuggerSwitch (factory.createItem (2));
    ASSERT_NE (debuggerSwitch, nullptr);
    EXPECT_TRUE (debuggerSwitch->getClickingTogglesState());
    EXPECT_EQ (std::unique_ptr<juce::ToolbarItemComponent> (factory.createItem (5)), nullptr);

    console().log ("to be cleared", DeveloperConsole::warning);
    toolbarItem (DeveloperConsoleToolbarItemFactory::clearId)->triggerClick();
    test_support::runPostedMessages();
    EXPECT_TRUE (console().getLines().isEmpty());
    EXPECT_TRUE (console().getOutput().isEmpty());
}

TEST (CommandLineHistory, KeepsTheNewestLinesAndRecallsThemWithTheArrows)
{
    // The argument is the number of lines the history keeps.
    TextEditorWithHistory line (50);

    type (line, "draft");
    line.moveCaretToEnd();
    EXPECT_TRUE (press (line, juce::KeyPress::upKey)) << "arrows are taken even with no history";
    EXPECT_EQ (line.getText(), "draft");
    EXPECT_EQ (line.getCaretPosition(), 5) << "and the caret stays";
    line.clear();

    for (int i = 0; i <= 50; ++i)
    {
        type (line, "line " + juce::String (i));
        press (line, juce::KeyPress::returnKey);
    }

    ASSERT_EQ (line.getHistory().size(), 50);
    EXPECT_EQ (line.getHistory()[0], "line 1") << "the oldest dropped";

    press (line, juce::KeyPress::upKey);
    EXPECT_EQ (line.getText(), "line 50");
    press (line, juce::KeyPress::downKey);
    EXPECT_EQ (line.getText(), "") << "one past the newest is an empty line";
    press (line, juce::KeyPress::downKey);
    EXPECT_EQ (line.getText(), "");

    // More presses than there are entries, to show that the recall stops at the oldest one.
    for (int i = 0; i < 60; ++i)
        press (line, juce::KeyPress::upKey);

    EXPECT_EQ (line.getText(), "line 1") << "the oldest stays";

    // Empty lines and repeats are kept as typed.
    line.clear();
    press (line, juce::KeyPress::returnKey);
    type (line, "line 50");
    press (line, juce::KeyPress::returnKey);
    EXPECT_EQ (line.getHistory()[48], "");
    EXPECT_EQ (line.getHistory()[49], "line 50");
}

TEST_F (Prompt, TheWindowOpensHidesAndToggles)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs a display";

    EXPECT_EQ (DeveloperWindow::getInstanceWithoutCreating(), nullptr) << "made only when first shown";
    layout().toggleDeveloperConsole();
    auto* window = DeveloperWindow::getInstanceWithoutCreating();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (console().isShowing());
    EXPECT_EQ (window->getDesktopWindowStyleFlags(), 0x1F9);
    EXPECT_EQ (window->getPages().getCurrentContentComponent(), &console());

    // Closing hides the window and keeps the instance, which is why the toggles below can bring
    // the same one back.
    window->userTriedToCloseWindow();
    EXPECT_FALSE (window->isOnDesktop());
    EXPECT_EQ (DeveloperWindow::getInstanceWithoutCreating(), window) << "hidden, not destroyed";

    console().toggleWindow();
    EXPECT_TRUE (console().isShowing());
    console().toggleWindow();
    EXPECT_FALSE (console().isShowing());

    // The window is hidden at this point, so the next log line has to be what opens it. This also
    // undoes the setting the fixture made.
    layout().setShowConsoleOnLog (true);
    console().log ("a line opens it", DeveloperConsole::info);
    EXPECT_TRUE (console().isShowing());

    // `window` dangles after this call.
    DeveloperWindow::deleteInstance();
    EXPECT_EQ (DeveloperConsole::getInstanceWithoutCreating(), nullptr) << "the window takes its pages along";
}

} // namespace DeveloperConsolePromptTest
