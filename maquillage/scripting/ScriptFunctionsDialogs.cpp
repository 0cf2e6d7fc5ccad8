#include "maquillage/scripting/ScriptArguments.h"
#include "maquillage/scripting/ScriptFileChooser.h"
#include "maquillage/scripting/ScriptFunctionFamily.h"
#include "maquillage/scripting/SkinScriptFunctions.h"
#include "services/features/Features.h"

namespace maquillage
{

namespace script_functions_dialogs
{

using Arguments = juce::Array<juce::var>;
namespace args = script_arguments;

/** A user's answer, shared by the waiting script thread and the message thread's dialog. */
struct Answer
{
    juce::WaitableEvent answered;
    int result = 0;
    juce::String text;
    juce::Component::SafePointer<juce::AlertWindow> window; ///< message thread only
};

/** Gives the keyboard to the window's text field as soon as the window holds the focus: the window
    system focuses a new window some time after it is shown, and a field asked before keeps nothing. */
void focusFirstEditor (juce::AlertWindow* window, int triesLeft = 100)
{
    juce::Component::SafePointer<juce::AlertWindow> safe (window);
    juce::Timer::callAfterDelay (20, [safe, triesLeft] {
        auto* editor = safe != nullptr ? safe->getTextEditor ("NameEditor") : nullptr;
        if (editor == nullptr || editor->hasKeyboardFocus (false))
            return;
        editor->grabKeyboardFocus();
        if (! editor->hasKeyboardFocus (false) && triesLeft > 0)
            focusFirstEditor (safe, triesLeft - 1);
    });
}

/** Shows the window made by make modally, without blocking the message thread, and waits for the
    button pressed (its return value). -1 when nothing could be asked (the message thread waits for
    this script) or the wait was given up, the window then closed. */
int ask (GuiActionManager& manager, const juce::String& what, std::function<juce::AlertWindow*()> make,
         juce::String* editorText = nullptr)
{
    auto answer = std::make_shared<Answer>();

    const auto shown = manager.callOnMessageThread (what, [answer, make] {
        auto* window = make();
        answer->window = window;
        window->enterModalState (true, juce::ModalCallbackFunction::create ([answer, window] (int result) {
            answer->result = result;
            answer->text = window->getTextEditorContents ("NameEditor");
            answer->answered.signal();
        }), true);
        // The performer types at once: the field is focused once the new window can take the keys.
        focusFirstEditor (window);
    });

    if (! shown)
        return -1;

    if (! manager.waitForAnswer (answer->answered))
    {
        juce::MessageManager::callAsync ([answer] {
            if (auto* window = answer->window.getComponent())
                window->exitModalState (-1);
        });
        return -1;
    }

    if (editorText != nullptr)
        *editorText = answer->text;

    return answer->result;
}

void addOkButton (juce::AlertWindow& window)
{
    window.addButton (TRANS ("OK"), 1, juce::KeyPress (juce::KeyPress::returnKey));
}

void addCancelButton (juce::AlertWindow& window)
{
    window.addButton (TRANS ("Cancel"), 0, juce::KeyPress (juce::KeyPress::escapeKey));
}

juce::MessageBoxIconType iconNamed (const juce::String& name)
{
    if (name == "QuestionIcon")
        return juce::MessageBoxIconType::QuestionIcon;

    if (name == "WarningIcon")
        return juce::MessageBoxIconType::WarningIcon;

    if (name == "InfoIcon")
        return juce::MessageBoxIconType::InfoIcon;

    return juce::MessageBoxIconType::NoIcon;
}

juce::var alert (GuiActionManager& manager, const Arguments& arguments)
{
    const auto message = args::text (arguments, 0);
    ask (manager, "alert", [message] {
        auto* window = new juce::AlertWindow ("Alert", message, juce::MessageBoxIconType::InfoIcon);
        addOkButton (*window);
        return window;
    });
    return {};
}

juce::var yesNoAlert (GuiActionManager& manager, const Arguments& arguments)
{
    const auto title = args::text (arguments, 0);
    const auto message = args::text (arguments, 1);
    const auto icon = args::isAbsent (arguments, 2) ? juce::MessageBoxIconType::NoIcon : iconNamed (args::text (arguments, 2));

    return ask (manager, "yesNoAlert", [title, message, icon] {
        auto* window = new juce::AlertWindow (title, message, icon);
        addOkButton (*window);
        addCancelButton (*window);
        return window;
    }) == 1;
}

juce::var prompt (GuiActionManager& manager, const Arguments& arguments)
{
    const auto title = args::text (arguments, 0);
    const auto message = args::text (arguments, 1);
    const auto defaultText = args::text (arguments, 2);
    juce::String text;

    const auto result = ask (manager, "prompt", [title, message, defaultText] {
        auto* window = new juce::AlertWindow (title, message, juce::MessageBoxIconType::NoIcon);
        window->addTextEditor ("NameEditor", defaultText, {}, false);
        addOkButton (*window);
        addCancelButton (*window);
        return window;
    }, &text);

    return result == 1 ? text : juce::String();
}

/** The folder holding the initial path when it exists, else the user's home folder. */
juce::File startLocation (const juce::String& initialPath)
{
    if (juce::File::isAbsolutePath (initialPath))
        if (auto folder = juce::File (initialPath).getParentDirectory(); folder.isDirectory())
            return folder;

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

/** Answers the chosen file's full path, or undefined when cancelled. */
juce::var fileChooser (GuiActionManager& manager, const Arguments& arguments)
{
    const ScriptFileChoice choice { juce::translate (args::text (arguments, 0)), startLocation (args::text (arguments, 1)),
                                    args::text (arguments, 2) };
    auto answer = std::make_shared<Answer>();

    const auto shown = manager.callOnMessageThread ("fileChooser", [answer, choice] {
        chooseScriptFile (choice, [answer] (const juce::File& file) {
            answer->result = file != juce::File() ? 1 : 0;
            answer->text = file.getFullPathName();
            answer->answered.signal();
        });
    });

    if (shown && manager.waitForAnswer (answer->answered) && answer->result == 1)
        return answer->text;

    return juce::var::undefined();
}

/** A message-thread reading; false when the message thread waits for this script. */
bool readOnMessageThread (GuiActionManager& manager, const juce::String& what, std::function<bool()> read)
{
    auto value = false;
    manager.callOnMessageThread (what, [&value, &read] { value = read(); });
    return value;
}

juce::var isModalComponentPresent (GuiActionManager& manager, const Arguments&)
{
    return readOnMessageThread (manager, "isModalComponentPresent", [] {
        return juce::Component::getCurrentlyModalComponent (0) != nullptr;
    });
}

juce::var isCopyModifierKeyDown (GuiActionManager& manager, const Arguments&)
{
    return readOnMessageThread (manager, "isCopyModifierKeyDown", [] {
        return juce::ModifierKeys::getCurrentModifiers().isCtrlDown();
    });
}

juce::var exitModalState (GuiActionManager& manager, const Arguments&)
{
    manager.callOnMessageThread ("exitModalState", [] {
        if (auto* modal = juce::Component::getCurrentlyModalComponent (0))
            modal->exitModalState (-1);
    });
    return {};
}

juce::var giveAwayFocus (GuiActionManager& manager, const Arguments&)
{
    manager.callOnMessageThread ("giveAwayFocus", [] { juce::Component::unfocusAllComponents(); });
    return {};
}

juce::var getMonitorCount (GuiActionManager& manager, const Arguments&)
{
    return manager.getMonitorCount();
}

juce::var hasFeature (GuiActionManager&, const Arguments& arguments)
{
    return program::Features::getGlobal().isEnabled (args::text (arguments, 0));
}

/** The longest ending kept: file names stay well inside the system's limit. */
constexpr int maxTempEndingLength = 128;

/** A name in the temporary folder that does not exist yet; the ending cannot leave the folder:
    separators and ".." are dropped from it. */
juce::var getTempFilePath (GuiActionManager&, const Arguments& arguments)
{
    auto ending = args::text (arguments, 0).removeCharacters ("/\\").substring (0, maxTempEndingLength);

    while (ending.contains (".."))
        ending = ending.replace ("..", ".");

    return juce::File::createTempFile (ending).getFullPathName();
}

juce::var setActiveTouchbar (GuiActionManager&, const Arguments&)
{
    return {};
}

juce::var getActiveTouchbar (GuiActionManager&, const Arguments&)
{
    return juce::String();
}

} // namespace script_functions_dialogs

void addDialogsScriptFunctions (GuiActionManager& manager)
{
    using namespace script_functions_dialogs;

    addManagerScriptFunctions (manager, {
        { "alert", alert },
        { "yesNoAlert", yesNoAlert },
        { "prompt", prompt },
        { "getTempFilePath", getTempFilePath },
        { "hasFeature", hasFeature },
        { "getMonitorCount", getMonitorCount },
        { "giveAwayFocus", giveAwayFocus },
        { "fileChooser", fileChooser },
        { "isModalComponentPresent", isModalComponentPresent },
        { "exitModalState", exitModalState },
        { "isCopyModifierKeyDown", isCopyModifierKeyDown },
        { "setActiveTouchbar", setActiveTouchbar },
        { "getActiveTouchbar", getActiveTouchbar },
    });
}

} // namespace maquillage
