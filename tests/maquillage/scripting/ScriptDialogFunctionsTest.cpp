/*
 * Runs scripts that open dialogs, answers those dialogs from the message thread, and compares the
 * text each script hands back. Tests that leave a script waiting go in a fixed order: start queues
 * it, the message loop runs until the box or chooser appears, the test answers, and waitForAnswer
 * takes the value start returned to recognise the new answer. Scripts that need no reply midway go
 * through run, while evaluate makes the message thread wait, which is how the refusals are
 * provoked. The modal component, the installed chooser and the current modifier keys are
 * process-wide, so tests put them back.
 */
#include "maquillage/scripting/ScriptFileChooser.h"
#include "services/features/Features.h"
#include "tests/maquillage/scripting/ScriptApiFixture.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace ScriptDialogFunctionsTest
{

/** Dialogs are answered the way a user would: the test finds the box on screen and presses its
    buttons; the file chooser is answered through its replaceable chooser. */
class DialogFunctions : public script_api_fixture::ScriptApiFixture
{
protected:
    // Runs after the test body has returned. Choosers installed by the tests capture locals of
    // that body by reference, so they must be gone before anything can call them; a box left open
    // by a failed test would otherwise be found by the next waitForBox.
    ~DialogFunctions() override
    {
        setScriptFileChooser (nullptr);
        closeModalWindows();
    }

    // Keeps the message loop turning, because the box can only appear there. Another kind of modal
    // component fails the cast and the wait goes on. After 30 seconds the failure is recorded and
    // null is returned, so callers must check the pointer before using it.
    static juce::AlertWindow* waitForBox()
    {
        juce::AlertWindow* box = nullptr;
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&box] {
            box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
            return box != nullptr;
        }, 30000));
        return box;
    }

    // Compares the text shown on the button, so callers pass it through TRANS first. Only direct
    // children of the box are searched; null means no button carries that text.
    static juce::Button* buttonOf (juce::AlertWindow& box, const juce::String& text)
    {
        for (auto* child : box.getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == text)
                return button;

        return nullptr;
    }

    static void press (juce::AlertWindow& box, const juce::String& text)
    {
        auto* button = buttonOf (box, text);
        // A fatal assertion leaves only this function: the calling test carries on and then fails
        // in its wait for the answer.
        ASSERT_NE (nullptr, button) << text;
        // The click is posted, not performed here, so nothing happens until the message loop runs
        // again, usually inside waitForAnswer.
        button->triggerClick();
    }

    /** As the user's key reaches the box. */
    static void pressKey (juce::AlertWindow& box, int keyCode)
    {
        // The call goes through the base class, where keyPressed is public, and still reaches the
        // box's own override.
        static_cast<juce::Component&> (box).keyPressed (juce::KeyPress (keyCode));
    }

    static void closeModalWindows()
    {
        // Modal components can be stacked, so each round ends the front one until none is left.
        // The posted messages run in between because JUCE delivers the end of a modal state
        // asynchronously.
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
        {
            modal->exitModalState (0);
            test_support::runPostedMessages();
        }
    }
};

TEST_F (DialogFunctions, AlertWaitsUntilTheUserClosesIt)
{
    // The doubled backslashes leave the escapes for the script engine to decode. The word 'closed'
    // is only returned once alert has come back, and alert gives no value, hence "closed
    // undefined".
    const auto before = start ("var r = alert ('caf\\u00e9\\nline'); return 'closed ' + r;");
    auto* box = waitForBox();
    ASSERT_NE (nullptr, box);
    EXPECT_EQ ("Alert", box->getName());
    EXPECT_EQ (juce::MessageBoxIconType::InfoIcon, box->getAlertType());
    EXPECT_EQ (1, box->getNumButtons());

    press (*box, TRANS ("OK"));
    EXPECT_EQ ("closed undefined", waitForAnswer (before));
}

TEST_F (DialogFunctions, YesNoAlertAnswersTheButtonAndPicksItsIconByExactName)
{
    struct Case
    {
        const char* arguments;
        juce::MessageBoxIconType icon;
        juce::String title;
        const char* button;
        const char* answer;
    };

    // The second row differs from the first in letter case alone and gets no icon. A fourth
    // argument is ignored, and a call without arguments shows the title "undefined" rather than
    // failing.
    const Case cases[] = {
        { "'Title', 'Question?', 'QuestionIcon'", juce::MessageBoxIconType::QuestionIcon, "Title", "OK", "true" },
        { "'T', 'M', 'questionicon'", juce::MessageBoxIconType::NoIcon, "T", "OK", "true" },
        { "'T', 'M', 'WarningIcon'", juce::MessageBoxIconType::WarningIcon, "T", "Cancel", "false" },
        { "'T', 'M', 'InfoIcon', 'extra'", juce::MessageBoxIconType::InfoIcon, "T", "Cancel", "false" },
        { "'T', 'M', undefined", juce::MessageBoxIconType::NoIcon, "T", "OK", "true" },
        { "", juce::MessageBoxIconType::NoIcon, "undefined", "Cancel", "false" },
    };

    for (auto& c : cases)
    {
        const auto before = start (juce::String ("return yesNoAlert (") + c.arguments + ");");
        auto* box = waitForBox();
        ASSERT_NE (nullptr, box) << c.arguments;
        EXPECT_EQ (c.icon, box->getAlertType()) << c.arguments;
        EXPECT_EQ (c.title, box->getName()) << c.arguments;
        EXPECT_EQ (2, box->getNumButtons());
        press (*box, TRANS (c.button));
        EXPECT_EQ (c.answer, waitForAnswer (before)) << c.arguments;
        // Lets whatever this box still has posted run before the next round looks for a modal box.
        test_support::runPostedMessages();
    }
}

TEST_F (DialogFunctions, PromptAnswersTheConfirmedTextOrTheEmptyText)
{
    struct Case
    {
        const char* name;
        std::function<void (juce::AlertWindow&)> answer;
        juce::String expected;
    };

    // Escape and Cancel both give the empty text although the editor still holds "default". The
    // script's brackets make that visible: an empty text arrives as "[]", an undefined value would
    // arrive as "[undefined]".
    const Case cases[] = {
        { "return unchanged", [] (juce::AlertWindow& box) { pressKey (box, juce::KeyPress::returnKey); }, "default" },
        { "edited then OK", [] (juce::AlertWindow& box) {
              box.getTextEditor ("NameEditor")->setText (juce::String::fromUTF8 ("typed ✓"));
              press (box, TRANS ("OK"));
          }, juce::String::fromUTF8 ("[typed ✓]") },
        { "escape", [] (juce::AlertWindow& box) { pressKey (box, juce::KeyPress::escapeKey); }, "[]" },
        { "cancel", [] (juce::AlertWindow& box) { press (box, TRANS ("Cancel")); }, "[]" },
    };

    for (auto& c : cases)
    {
        const auto before = start ("return '[' + prompt ('Name', 'Your name?', 'default') + ']';");
        auto* box = waitForBox();
        ASSERT_NE (nullptr, box) << c.name;
        EXPECT_EQ ("Name", box->getName());
        EXPECT_EQ ("default", box->getTextEditorContents ("NameEditor"));
        c.answer (*box);
        // Only the first row states its expectation without brackets, so they are added here; the
        // other rows already contain them.
        const auto expected = c.expected == "default" ? juce::String ("[default]") : c.expected;
        EXPECT_EQ (expected, waitForAnswer (before)) << c.name;
        test_support::runPostedMessages();
    }
}

TEST_F (DialogFunctions, FileChooserStartsBesideTheInitialPathAndAnswersThePathOrUndefined)
{
    // createTempFile only picks an unused name, so the directory still has to be made.
    const auto folder = juce::File::createTempFile ("chooser");
    ASSERT_TRUE (folder.createDirectory());
    const auto existing = folder.getChildFile (juce::String::fromUTF8 ("Ünïcode ✓.wav"));
    ASSERT_TRUE (existing.create());

    ScriptFileChoice asked;
    std::function<void (const juce::File&)> answer;
    // Stores the callback instead of calling it, which keeps the script waiting while the test
    // inspects the request.
    setScriptFileChooser ([&] (const ScriptFileChoice& choice, std::function<void (const juce::File&)> chosen) {
        asked = choice;
        answer = std::move (chosen);
    });

    struct Case
    {
        juce::String arguments;
        juce::File start;
        juce::File chosen;
        juce::String expected;
    };

    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // Only an initial path whose folder exists moves the start location: the existing file gives
    // its parent folder, while an empty, relative or unknown path gives the home folder. An empty
    // File as the choice stands for cancelling.
    const Case cases[] = {
        { "'Pick', '', '*.wav;*.aif'", home, existing, existing.getFullPathName() },
        { "'Pick', " + juce::JSON::toString (existing.getFullPathName()) + ", '*.wav'", folder, {}, "cancelled" },
        { "'Pick', 'relative/path', '*'", home, {}, "cancelled" },
        { "'Pick', '/no/such/folder/file', '*'", home, existing, existing.getFullPathName() },
        { "", home, {}, "cancelled" },
    };

    for (auto& c : cases)
    {
        // The wait below ends as soon as a callback is present, so the one from the previous round
        // must be cleared first.
        answer = nullptr;
        const auto before = start ("var r = fileChooser (" + c.arguments + "); return r == undefined ? 'cancelled' : r;");
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return answer != nullptr; }, 30000)) << c.arguments;
        EXPECT_EQ (c.start, asked.startLocation) << c.arguments;
        answer (c.chosen);
        EXPECT_EQ (c.expected, waitForAnswer (before)) << c.arguments;
    }

    // Refers to the last row, which passes no arguments, so that row has to stay last.
    EXPECT_EQ ("undefined", asked.title);
    folder.deleteRecursively();
}

TEST_F (DialogFunctions, FileChooserGetsTheTranslatedTitleAndThePatterns)
{
    ScriptFileChoice asked;
    setScriptFileChooser ([&] (const ScriptFileChoice& choice, std::function<void (const juce::File&)> chosen) {
        asked = choice;
        // Answers from within the chooser call itself, so the script can finish without a further
        // step by the test.
        chosen ({});
    });

    EXPECT_EQ ("true", run ("return fileChooser ('Open a sample', '', '*.wav;*.aif') === undefined;"));
    EXPECT_EQ (juce::translate ("Open a sample"), asked.title);
    EXPECT_EQ ("*.wav;*.aif", asked.patterns);
}

TEST_F (DialogFunctions, DialogsInAScriptTheMessageThreadWaitsForFailFast)
{
    // The message thread is blocked until the script ends and could never show or answer a dialog.
    // Each function therefore returns at once with the value it also gives for a cancelled dialog,
    // and logs the refusal.
    const std::pair<const char*, const char*> cases[] = {
        { "String (alert ('x'))", "undefined" },
        { "String (yesNoAlert ('a', 'b'))", "false" },
        { "'[' + prompt ('a', 'b', 'c') + ']'", "[]" },
        { "String (fileChooser ('a', '', '*'))", "undefined" },
    };

    for (auto& [script, expected] : cases)
        EXPECT_EQ (expected, evaluate (script)) << script;

    for (auto* name : { "alert was refused", "yesNoAlert was refused", "prompt was refused", "fileChooser was refused" })
        EXPECT_TRUE (logContains (name)) << name;

    EXPECT_EQ (nullptr, juce::Component::getCurrentlyModalComponent());
}

TEST_F (DialogFunctions, TheTimeAUserTakesIsNotCountedAgainstTheScriptsLimit)
{
    // The user takes three times the limit: the time itself is what is tested.
    constexpr int limitMs = 300;
    manager().setScriptTimeLimit (limitMs);
    const auto before = start ("var r = yesNoAlert ('Slow', 'user'); return 'went on ' + r;");
    auto* box = waitForBox();
    ASSERT_NE (nullptr, box);
    // 900 ms pass with the box open against a limit of 300 ms, so the script can only go on if the
    // waiting is left out of its time.
    test_support::runMessageLoopFor (3 * limitMs);
    press (*box, TRANS ("OK"));
    EXPECT_EQ ("went on true", waitForAnswer (before));
}

TEST_F (DialogFunctions, AReloadWhileADialogIsOpenClosesItAndDropsTheScript)
{
    const auto answered = start ("yesNoAlert ('Left', 'open'); return 'should not run';");
    ASSERT_NE (nullptr, waitForBox());

    reload();
    EXPECT_TRUE (test_support::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 30000));
    // A script queued behind the dropped one runs after it: had that one gone on, it would have answered first.
    EXPECT_EQ ("works", run ("return 'works';"));
    // Two scripts were started but the count rises by one: from 0 answers it must reach 1, not 2.
    EXPECT_EQ (answers.load(), answered + 1) << "only the later script answered";
}

TEST_F (DialogFunctions, ModalStateIsReadAndEndedOnTheMessageThread)
{
    EXPECT_EQ ("false", run ("exitModalState (); return isModalComponentPresent ();"));

    auto* window = new juce::AlertWindow ("Modal", "made by the test", juce::MessageBoxIconType::NoIcon);
    juce::Component::SafePointer<juce::AlertWindow> watched (window);
    // The last argument has JUCE delete the window once it is dismissed, so the test never deletes
    // it and watches it through a SafePointer instead.
    window->enterModalState (true, nullptr, true);

    EXPECT_EQ ("true", run ("return isModalComponentPresent ();"));
    EXPECT_EQ ("undefined", run ("return String (exitModalState ('ignored'));"));
    // Deletion follows asynchronously after the modal state ends, so it has to be waited for.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&watched] { return watched == nullptr; }, 30000));
    EXPECT_EQ ("false", run ("return isModalComponentPresent ();"));
}

TEST_F (DialogFunctions, GiveAwayFocusTakesTheKeyboardFocusAway)
{
    struct Editor : public juce::TextEditor
    {
        void focusLost (FocusChangeType cause) override
        {
            ++lost;
            juce::TextEditor::focusLost (cause);
        }

        int lost = 0;
    } editor;

    editor.setBounds (0, 0, 200, 30);
    // A component needs a window of its own on the desktop before it can take keyboard focus.
    editor.addToDesktop (0);
    editor.setVisible (true);
    editor.grabKeyboardFocus();
    test_support::runMessageLoopFor (300); // the window system's own focus events

    if (! editor.hasKeyboardFocus (false))
        GTEST_SKIP() << "this display gives no keyboard focus";

    // The window system may hand the focus back later: the loss itself is what the script asked for.
    const auto lostBefore = editor.lost;
    EXPECT_EQ ("undefined", run ("return String (giveAwayFocus ());"));
    EXPECT_GT (editor.lost, lostBefore);
}

TEST_F (DialogFunctions, TheCopyModifierIsTheCtrlKey)
{
    // The modifiers are a global of JUCE, so the old value is kept and restored at the end. The
    // checks between are non-fatal, so a failed one still reaches the restore.
    const auto saved = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ ("true", run ("return isCopyModifierKeyDown ();"));

    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier);
    EXPECT_EQ ("false", run ("return isCopyModifierKeyDown ();"));
    juce::ModifierKeys::currentModifiers = saved;
}

TEST_F (DialogFunctions, EnvironmentQueries)
{
    EXPECT_EQ (juce::String (juce::Desktop::getInstance().getDisplays().displays.size()), run ("return getMonitorCount ();"));
    EXPECT_EQ ("number", run ("return typeof getMonitorCount ();"));

    // The expected value is asked of Features itself, so the test holds whichever features are
    // enabled; the list adds a lower-case spelling, an empty name and the word "undefined".
    for (auto* name : { "Sampler", "Calderwave", "AudioPluginSpec", "sampler", "", "undefined" })
        EXPECT_EQ (program::Features::getGlobal().isEnabled (name) ? "true" : "false",
                   run ("return hasFeature (" + juce::JSON::toString (name) + ");")) << name;

    EXPECT_EQ ("false", run ("return hasFeature ();"));
    // Setting a touchbar leaves no trace: the getter still gives the empty text, and the setter
    // returns undefined.
    EXPECT_EQ ("[]|undefined", run ("var set = setActiveTouchbar ('bar'); return '[' + getActiveTouchbar () + ']|' + set;"));
}

TEST_F (DialogFunctions, TempFilePathsStayInTheTemporaryFolder)
{
    const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);
    // Separators vanish and leading dots shrink to one: '../../etc/passwd' loses its slashes to
    // become '....etcpasswd' and must end as ".etcpasswd". A missing argument is treated like the
    // text "undefined".
    const std::pair<juce::String, juce::String> cases[] = {
        { "'skin.xml'", ".skin.xml" },
        { "'txt'", ".txt" },
        { "'.wav'", ".wav" },
        { "'../../etc/passwd'", ".etcpasswd" },
        { "'a/b\\\\c'", ".abc" },
        { "'...x'", ".x" },
        { "undefined", ".undefined" },
        { "", ".undefined" },
        { "'\\u00e9'", juce::String::fromUTF8 (".é") },
    };

    for (auto& [argument, ending] : cases)
    {
        const juce::File path (run ("return getTempFilePath (" + argument + ");"));
        // Were a separator to survive in the name, the parent would be some other folder.
        EXPECT_EQ (temp, path.getParentDirectory()) << argument;
        EXPECT_TRUE (path.getFileName().startsWith ("temp_")) << argument;
        EXPECT_TRUE (path.getFileName().endsWith (ending)) << argument << " gave " << path.getFileName();
        // The function only names a path; it must not create the file.
        EXPECT_FALSE (path.exists()) << argument;
    }

    const auto huge = juce::File (run ("return getTempFilePath ('x'.repeat (1000000));"));
    EXPECT_EQ (temp, huge.getParentDirectory());
    // A million characters of input must still give a name shorter than 160.
    EXPECT_LT (huge.getFileName().length(), 160);
    // Equal arguments must give different paths, so two callers do not share a file.
    EXPECT_NE (run ("return getTempFilePath ('same');"), run ("return getTempFilePath ('same');"));
}

} // namespace ScriptDialogFunctionsTest
