/*
 * Registers the script functions that act on the layout: style classes, the component tree,
 * visibility and active state, layout updates and widget methods. Commands convert their arguments
 * at once and capture them by value in a change handed to changeLayout, which supplies the layout
 * manager when the change runs. Queries use askLayout with false as the answer when the layout
 * cannot be asked. The exception is invokeMethodSync, which calls the layout directly unless the
 * message thread is waiting for the script.
 */
#include "control/ControlValue.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/ScriptArguments.h"
#include "maquillage/scripting/ScriptFunctionSupport.h"
#include "maquillage/scripting/SkinScriptFunctions.h"
#include "maquillage/widgets/DeveloperConsole.h"

namespace maquillage
{

namespace script_functions_elements
{

using namespace script_arguments;
using namespace script_function_support;

/** The relayout flag (default true) is read only when given; the animate flag (default false)
    only when both are. */
struct LayoutFlags
{
    // With first = 2, a call of two arguments gives relayout true and animate false, and (id,
    // classes, false, true) gives false and true. If the first flag is absent, a second one is
    // ignored and animate stays false.
    LayoutFlags (const Arguments& arguments, int first)
        : relayout (isAbsent (arguments, first) || flag (arguments, first)),
          animate (! isAbsent (arguments, first) && ! isAbsent (arguments, first + 1) && flag (arguments, first + 1))
    {
    }

    bool relayout, animate;
};

int now()
{
    // The counter is unsigned, so after about 24.8 days (2147483647 ms) the cast gives negative
    // numbers. Use the result for differences between times, not as an absolute time.
    return (int) juce::Time::getMillisecondCounter();
}

/** Calls apply with the first component of each id that names one. */
void forEachComponent (LayoutManager& layout, const juce::StringArray& ids, const std::function<void (LayoutComponent&)>& apply)
{
    // Ids that name no component are skipped, and an id listed twice is applied twice. Each lookup
    // happens just before its apply, so it sees what the earlier ones changed.
    for (auto& id : ids)
        if (auto* component = layout.findComponent (id))
            apply (*component);
}

void addClassFunctions (GuiActionManager& manager)
{
    addCommand (manager, "addClass", [] (GuiActionManager& m, const Arguments& a) {
        // The flags follow the id and the classes, hence index 2; modifyClasses has one more text
        // before them and starts at 3.
        const LayoutFlags flags (a, 2);
        changeLayout (m, [id = text (a, 0), classes = text (a, 1), flags] (LayoutManager& layout) {
            layout.addClass (id, classes, flags.relayout, flags.animate);
        });
    });
    addCommand (manager, "removeClass", [] (GuiActionManager& m, const Arguments& a) {
        const LayoutFlags flags (a, 2);
        changeLayout (m, [id = text (a, 0), classes = text (a, 1), flags] (LayoutManager& layout) {
            layout.removeClass (id, classes, flags.relayout, flags.animate);
        });
    });
    addCommand (manager, "modifyClasses", [] (GuiActionManager& m, const Arguments& a) {
        const LayoutFlags flags (a, 3);
        // Removing and adding go to the layout as one call with one pair of flags, where
        // removeClass followed by addClass would carry two. The removed classes come first in the
        // script's arguments.
        changeLayout (m, [id = text (a, 0), removed = text (a, 1), added = text (a, 2), flags] (LayoutManager& layout) {
            layout.modifyClasses (id, removed, added, flags.relayout, flags.animate);
        });
    });
    addQuery (manager, "hasClass", [] (GuiActionManager& m, const Arguments& a) {
        // A script cannot tell a missing class from a layout that could not be asked: both read
        // false.
        return askLayout (m, "hasClass", [id = text (a, 0), name = text (a, 1)] (LayoutManager& layout) {
            return juce::var (layout.hasClass (id, name));
        }, false);
    });
    addCommand (manager, "editStyleClass", [] (GuiActionManager& m, const Arguments& a) {
        // The first argument names a style class, not a component, and there are no relayout or
        // animate flags to pass.
        changeLayout (m, [name = text (a, 0), property = text (a, 1), value = text (a, 2)] (LayoutManager& layout) {
            layout.editStyleClass (name, property, value);
        });
    });
}

void addTreeFunctions (GuiActionManager& manager)
{
    addCommand (manager, "appendChild", [] (GuiActionManager& m, const Arguments& a) {
        changeLayout (m, [id = text (a, 0), xml = text (a, 1)] (LayoutManager& layout) { layout.appendChild (id, xml); });
    });
    addCommand (manager, "removeChild", [] (GuiActionManager& m, const Arguments& a) {
        changeLayout (m, [id = text (a, 0), fadeMs = int32 (a, 1)] (LayoutManager& layout) { layout.removeChild (id, fadeMs); });
    });
    addCommand (manager, "removeAllChildren", [] (GuiActionManager& m, const Arguments& a) {
        changeLayout (m, [id = text (a, 0), fadeMs = int32 (a, 1)] (LayoutManager& layout) {
            layout.removeAllChildren (id, fadeMs);
        });
    });
    // The siblings are read by the argument count: a given undefined reads "undefined".
    addCommand (manager, "moveComponent", [] (GuiActionManager& m, const Arguments& a) {
        // To give only the fourth argument, a script must fill the third with an empty text, which
        // acts like leaving it out.
        const auto after = a.size() >= 3 ? text (a, 2) : juce::String();
        const auto before = a.size() >= 4 ? text (a, 3) : juce::String();
        changeLayout (m, [id = text (a, 0), parent = text (a, 1), after, before] (LayoutManager& layout) {
            layout.moveComponent (id, parent, after, before);
        });
    });
    // The viewport animates with its one easing: an easing text changes nothing.
    addCommand (manager, "scrollComponentTo", [] (GuiActionManager& m, const Arguments& a) {
        const auto durationMs = isAbsent (a, 3) ? 0 : int32 (a, 3);
        // The first argument is taken whole as a single id, unlike the lists read by textList. The
        // one-element array only serves to reuse the lookup and its null check.
        changeLayout (m, [ids = juce::StringArray (text (a, 0)), x = int32 (a, 1), y = int32 (a, 2), durationMs] (LayoutManager& layout) {
            forEachComponent (layout, ids, [&] (LayoutComponent& c) {
                // Both axes are set on each call, so a script that wants to move along one must
                // pass the current position of the other.
                c.scrollToX (x, durationMs, {});
                c.scrollToY (y, durationMs, {});
            });
        });
    });
    addCommand (manager, "switchCase", [] (GuiActionManager& m, const Arguments& a) {
        changeLayout (m, [switchId = text (a, 0), caseId = text (a, 1)] (LayoutManager& layout) {
            layout.switchCase (switchId, caseId);
        });
    });
}

void addStateFunctions (GuiActionManager& manager)
{
    addCommand (manager, "setComponentsVisibility", [] (GuiActionManager& m, const Arguments& a) {
        changeLayout (m, [ids = textList (a, 0), visible = flag (a, 1)] (LayoutManager& layout) {
            // Only the first component of each id changes.
            forEachComponent (layout, ids, [&] (LayoutComponent& c) { layout.setComponentVisibility (&c, visible, false); });
        });
    });
    addCommand (manager, "setComponentsActive", [] (GuiActionManager& m, const Arguments& a) {
        changeLayout (m, [ids = textList (a, 0), active = flag (a, 1)] (LayoutManager& layout) {
            forEachComponent (layout, ids, [&] (LayoutComponent& c) {
                // The active state travels as a logic control value with a default address, so it
                // is not tied to a named control.
                c.setControlValue (control::ControlAddress(), control::ControlValue::logic (active));
            });
        });
    });
    addCommand (manager, "setTemplateArgument", [] (GuiActionManager& m, const Arguments& a) {
        changeLayout (m, [ids = textList (a, 0), key = text (a, 1), value = text (a, 2)] (LayoutManager& layout) {
            // The ids go straight to the layout manager without a component lookup, so one that
            // matches no component is passed on too.
            for (auto& id : ids)
                layout.setTemplateArgument (id, key, value);
        });
    });
}

void addLayoutFunctions (GuiActionManager& manager)
{
    addCommand (manager, "updateLayout", [] (GuiActionManager& m, const Arguments& a) {
        auto id = text (a, 1);

        // A missing or undefined id arrives as the text "undefined" and must count as no id. As a
        // result, a component with that very id cannot be chosen here.
        if (id == "undefined")
            id = {};

        changeLayout (m, [animate = flag (a, 0), id] (LayoutManager& layout) {
            // The component and the time are resolved when the change runs, so a component added
            // by an earlier change can be found. An id that names no component gives null, the
            // same as no id at all.
            layout.updateLayout (id.isEmpty() ? nullptr : layout.findComponent (id), animate, false, false, now());
        });
    });
    addCommand (manager, "updateWholeLayout", [] (GuiActionManager& m, const Arguments&) {
        changeLayout (m, [] (LayoutManager& layout) { layout.updateWholeLayout (now(), false); });
    });
    addCommand (manager, "preventLayoutUpdate", [] (GuiActionManager& m, const Arguments& a) {
        // Nothing here switches the setting back: a script that passes true has to pass false
        // itself. The same holds for preventComponentMotion.
        changeLayout (m, [prevent = flag (a, 0)] (LayoutManager& layout) { layout.setPreventLayoutUpdate (prevent); });
    });
    addCommand (manager, "preventComponentMotion", [] (GuiActionManager& m, const Arguments& a) {
        changeLayout (m, [prevent = flag (a, 0)] (LayoutManager& layout) { layout.setPreventComponentMotion (prevent); });
    });
}

/** The message thread cannot run a method while it waits for this script: the call is made
    later, and the script hears that it failed. */
juce::var invokeMethodSync (GuiActionManager& m, const juce::String& id, const juce::String& method, const juce::String& argument)
{
    auto* layout = m.getLayoutManager();

    // Without a layout manager the method is not run at all, now or later.
    if (layout == nullptr)
        return false;

    // This branch returns the method's own result. The last argument is false here and true in the
    // deferred call below.
    if (! m.isMessageThreadWaitingForScript())
        return layout->invokeMethod (id, method, argument, false);

    DeveloperConsole::getInstance().log ("invokeMethodSync (" + method + ") could not wait: the program is waiting for this script",
                                         DeveloperConsole::warning);
    // The lambda copies its texts because the references may be gone when it runs.
    changeLayout (m, [id, method, argument] (LayoutManager& l) { l.invokeMethod (id, method, argument, true); });
    // The method is still due to run after this false, so a script that repeats the call on false
    // may run it twice.
    return false;
}

void addWidgetFunctions (GuiActionManager& manager)
{
    addCommand (manager, "invokeMethod", [] (GuiActionManager& m, const Arguments& a) {
        // An omitted argument becomes an empty text, so the method does not receive the word
        // "undefined". The synchronous variant does the same.
        changeLayout (m, [id = text (a, 0), method = text (a, 1), argument = isAbsent (a, 2) ? juce::String() : text (a, 2)] (LayoutManager& layout) {
            layout.invokeMethod (id, method, argument, true);
        });
    });
    addQuery (manager, "invokeMethodSync", [] (GuiActionManager& m, const Arguments& a) {
        return invokeMethodSync (m, text (a, 0), text (a, 1), isAbsent (a, 2) ? juce::String() : text (a, 2));
    }, false);
    addQuery (manager, "isMouseOver", [] (GuiActionManager& m, const Arguments& a) {
        return askLayout (m, "isMouseOver", [id = text (a, 0)] (LayoutManager& layout) { return juce::var (layout.isMouseOver (id)); },
                          false);
    }, false);
    addQuery (manager, "getAnswerFromRequest", [] (GuiActionManager& m, const Arguments& a) {
        // The argument is converted without a test for absence, unlike in invokeMethod, so a
        // script should pass an empty text when it has none.
        return askLayout (m, "getAnswerFromRequest", [name = text (a, 0), argument = text (a, 1)] (LayoutManager& layout) {
            return juce::var (layout.getAnswerFromRequest (name, argument));
        }, false);
    });
}

} // namespace script_functions_elements

void addElementScriptFunctions (GuiActionManager& manager)
{
    using namespace script_functions_elements;
    addClassFunctions (manager);
    addTreeFunctions (manager);
    addStateFunctions (manager);
    addLayoutFunctions (manager);
    addWidgetFunctions (manager);
}

} // namespace maquillage
