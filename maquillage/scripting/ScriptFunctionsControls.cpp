/*
 * Registers the script functions that send values to named controls and read their states back.
 * Each dispatcher converts its script arguments to the control's type and hands them to the
 * manager, with the control's name first. Floating-point values pass a finiteness check on the
 * way. The state getters wrap the manager's answer in a var, while broadcastState takes no name
 * and posts its work.
 */
#include "maquillage/scripting/ScriptArguments.h"
#include "maquillage/scripting/ScriptFunctionSupport.h"
#include "maquillage/scripting/SkinScriptFunctions.h"

#include <cmath>

namespace maquillage
{

namespace script_functions_controls
{

using namespace script_arguments;
using namespace script_function_support;

/** Numbers that are not finite never reach a control: an engine setter would take NaN as a value. */
void dispatchFinite (const Arguments& arguments, const std::function<void (double)>& dispatch)
{
    // A rejected value is dropped without a message: a script that computes 0/0 changes nothing
    // and gets no error. Infinities are dropped as well as NaN.
    const auto value = number (arguments, 1);

    if (std::isfinite (value))
        dispatch (value);
}

void addDispatchFunctions (GuiActionManager& manager)
{
    addCommand (manager, "dispatchStringControl", [] (GuiActionManager& m, const Arguments& a) {
        m.dispatchStringControl (text (a, 0), text (a, 1));
    });
    addCommand (manager, "dispatchNormalControl", [] (GuiActionManager& m, const Arguments& a) {
        // Only finiteness is checked, not the range: 1.5 is passed on as it is. Capturing by
        // reference works because dispatchFinite calls the lambda before it returns.
        dispatchFinite (a, [&] (double value) { m.dispatchNormalControl (text (a, 0), value); });
    });
    addCommand (manager, "dispatchIntegerControl", [] (GuiActionManager& m, const Arguments& a) {
        // The value is already an integer after conversion, so it needs no finiteness check.
        m.dispatchIntegerControl (text (a, 0), int32 (a, 1));
    });
    addCommand (manager, "dispatchRealControl", [] (GuiActionManager& m, const Arguments& a) {
        dispatchFinite (a, [&] (double value) { m.dispatchRealControl (text (a, 0), value); });
    });
    addCommand (manager, "dispatchLogicControl", [] (GuiActionManager& m, const Arguments& a) {
        m.dispatchLogicControl (text (a, 0), flag (a, 1));
    });
    addCommand (manager, "toggleLogicControl", [] (GuiActionManager& m, const Arguments& a) {
        // The script passes no value, so it need not read the state first.
        m.toggleLogicControl (text (a, 0));
    });
    addCommand (manager, "dispatchTriggerControl", [] (GuiActionManager& m, const Arguments& a) {
        m.dispatchTriggerControl (text (a, 0));
    });
    addCommand (manager, "dispatchAppControl", [] (GuiActionManager& m, const Arguments& a) {
        m.dispatchAppControl (text (a, 0));
    });
}

void addStateFunctions (GuiActionManager& manager)
{
    // Handlers are called from the message thread, where the registries live.
    addCommand (manager, "broadcastState", [] (GuiActionManager& m, const Arguments&) {
        // Posting lets the script go on before the handlers run, so it cannot count on their
        // effects in its next statement. The manager is held by reference and must still exist
        // when the message is handled.
        m.postToMessageThread ([&m] { m.broadcastStatesAndSettings(); });
    });
    addQuery (manager, "getStringControlState", [] (GuiActionManager& m, const Arguments& a) {
        return juce::var (m.getStringControlState (text (a, 0)));
    });
    addQuery (manager, "getNormalControlState", [] (GuiActionManager& m, const Arguments& a) {
        return juce::var (m.getNormalControlState (text (a, 0)));
    });
    addQuery (manager, "getIntegerControlState", [] (GuiActionManager& m, const Arguments& a) {
        return juce::var (m.getIntegerControlState (text (a, 0)));
    });
    addQuery (manager, "getLogicControlState", [] (GuiActionManager& m, const Arguments& a) {
        return juce::var (m.getLogicControlState (text (a, 0)));
    });
}

} // namespace script_functions_controls

void addControlScriptFunctions (GuiActionManager& manager)
{
    script_functions_controls::addDispatchFunctions (manager);
    script_functions_controls::addStateFunctions (manager);
}

} // namespace maquillage
