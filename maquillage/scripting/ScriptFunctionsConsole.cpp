/*
 * Registers the script functions that write to the developer console: help, log, logStack and
 * assert, plus dbg, which ignores its arguments. Text passes through one print helper, at info
 * level unless a caller chooses another. Only the stack functions need the manager, for its script
 * runtime and, in assert, for reaching the message thread.
 */
#include "maquillage/scripting/GuiActionManager.h"
#include "maquillage/scripting/ScriptArguments.h"
#include "maquillage/scripting/ScriptFunctionTable.h"
#include "maquillage/scripting/SkinScriptFunctions.h"
#include "maquillage/widgets/DeveloperConsole.h"

namespace maquillage
{

namespace script_functions_console
{

using Arguments = juce::Array<juce::var>;
namespace args = script_arguments;

void print (const juce::String& text, int level = DeveloperConsole::info)
{
    DeveloperConsole::getInstance().log (text, level);
}

juce::var help (const Arguments& arguments)
{
    if (args::isAbsent (arguments, 0))
    {
        print ("Availlable functions:");

        // Lists only documented functions of the newest context; a function added without
        // documentation does not appear.
        for (auto& info : ScriptFunctionTable::getInstalled())
            print (" " + info.name);

        return {};
    }

    const auto name = args::text (arguments, 0);
    print (name + " help :");

    // This searches the whole documented table, so a function the current context did not install
    // is still explained. An unknown name leaves just the heading.
    if (auto* info = ScriptFunctionTable::findDocumented (name))
        print (" " + info->name + ", " + info->signature + "\n   " + info->help);

    return {};
}

juce::var log (const Arguments& arguments)
{
    juce::StringArray texts;

    for (auto& argument : arguments)
        texts.add (args::toText (argument));

    print (texts.joinIntoString (" "));
    return {};
}

/** 0 (or none) asks for 8 frames; more than 100, or a negative depth, for 100. */
int stackDepth (const Arguments& arguments)
{
    // An absent argument joins the explicit 0 case. So 0 gives 8, 100 stays 100, and both 101 and
    // -1 give 100.
    const auto depth = args::isAbsent (arguments, 0) ? 0 : args::int32 (arguments, 0);
    return depth == 0 ? 8 : (depth < 0 || depth > 100) ? 100 : depth;
}

juce::var logStack (GuiActionManager& manager, const Arguments& arguments)
{
    print ("Maquillage Script CallStack:\n" + manager.getScriptRuntime().stackText (stackDepth (arguments)));
    return {};
}

/** A failed assertion is logged as an error and shown in a warning box; the script goes on as
    soon as the box is up. */
juce::var assertion (GuiActionManager& manager, const Arguments& arguments)
{
    if (args::flag (arguments, 0))
        return {};

    // The stack is taken before the hop to the message thread, and the log is written first, so
    // the failure is recorded even if no box can be shown.
    const auto stack = manager.getScriptRuntime().stackText (10);
    print ("Assertion faillure:\n" + stack, DeveloperConsole::error);

    manager.callOnMessageThread ("Showing the assertion box", [stack] {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Assertion faillure", stack);
    });

    return {};
}

} // namespace script_functions_console

void addConsoleScriptFunctions (GuiActionManager& manager)
{
    using namespace script_functions_console;

    manager.addScriptFunction ("help", help);
    manager.addScriptFunction ("log", log);
    manager.addScriptFunction ("dbg", [] (const Arguments&) { return juce::var(); });
    // The manager is captured by reference and must outlive the registered functions.
    manager.addScriptFunction ("logStack", [&manager] (const Arguments& a) { return logStack (manager, a); });
    manager.addScriptFunction ("assert", [&manager] (const Arguments& a) { return assertion (manager, a); });
}

} // namespace maquillage
