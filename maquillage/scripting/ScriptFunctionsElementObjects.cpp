/*
 * Gives scripts handles to layout elements, and functions to read and change the elements through
 * them. A single ScriptElementObjects is shared by the lookup, the getter and the setter, so a
 * handle issued by one is understood by the others. Reads wait for the message thread, while
 * property writes are posted to it. Groups need no handle: their id text is passed around and
 * resolved at each use.
 */
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/ScriptArguments.h"
#include "maquillage/scripting/ScriptElementObjects.h"
#include "maquillage/scripting/ScriptFunctionSupport.h"
#include "maquillage/scripting/SkinScriptFunctions.h"

#include <memory>

namespace maquillage
{

namespace script_functions_element_objects
{

using namespace script_arguments;
using namespace script_function_support;
using Objects = std::shared_ptr<ScriptElementObjects>;

/** Reads on the message thread, waiting for the answer; undefined when it cannot answer. */
juce::var readOnMessageThread (GuiActionManager& m, const juce::String& what, const std::function<juce::var (LayoutManager&)>& read)
{
    return askLayout (m, what, read, juce::var::undefined());
}

void addElementFunctions (GuiActionManager& manager, const Objects& objects)
{
    addQuery (manager, "getComponent", [objects] (GuiActionManager& m, const Arguments& a) {
        // The shared pointer can be captured by reference because this read finishes before the
        // function returns.
        const auto handle = readOnMessageThread (m, "getComponent", [&objects, id = text (a, 0)] (LayoutManager& layout) {
            return juce::var (objects->handleFor (layout, id));
        });
        // Valid handles are positive. Both a handle of 0 and an undefined answer convert to 0 and
        // become undefined for the script.
        return (double) handle > 0 ? handle : juce::var::undefined();
    });
    addQuery (manager, ScriptElementObjects::getterFunction, [objects] (GuiActionManager& m, const Arguments& a) {
        return readOnMessageThread (m, "reading an element property", [&objects, handle = number (a, 0), name = text (a, 1)] (LayoutManager&) {
            return objects->get (handle, name);
        });
    });
    // Changes reach the element in the order the script made them, after the layout changes
    // made before them.
    addCommand (manager, ScriptElementObjects::setterFunction, [objects] (GuiActionManager& m, const Arguments& a) {
        // The posted work runs after this call has returned, so it owns copies of the converted
        // arguments and a share of the objects.
        m.postToMessageThread ([objects, handle = number (a, 0), name = text (a, 1), value = argument (a, 2)] {
            objects->set (handle, name, value);
        });
    });
}

void addGroupFunctions (GuiActionManager& manager)
{
    // No element is looked up here, so elements that gain a matching id later belong to the group
    // too.
    addQuery (manager, "getComponents", [] (GuiActionManager&, const Arguments& a) { return juce::var (text (a, 0)); });

    // True when every element with the ids shows (also when there is none).
    addQuery (manager, ScriptElementObjects::groupGetterFunction, [] (GuiActionManager& m, const Arguments& a) {
        // Only each element's own described visibility counts; a hidden parent is not considered.
        // The first hidden element settles the answer.
        return readOnMessageThread (m, "reading the visibility of elements", [ids = text (a, 0)] (LayoutManager& layout) {
            for (auto* c : layout.findComponents (ids))
                if (! c->describedStyle.visible.getValue())
                    return juce::var (false);

            return juce::var (true);
        });
    });
    addCommand (manager, ScriptElementObjects::groupSetterFunction, [] (GuiActionManager& m, const Arguments& a) {
        changeLayout (m, [ids = text (a, 0), visible = flag (a, 1)] (LayoutManager& layout) {
            layout.setComponentsVisibility (ids, visible, false);
        });
    });
}

} // namespace script_functions_element_objects

void addElementObjectScriptFunctions (GuiActionManager& manager)
{
    using namespace script_functions_element_objects;
    addElementFunctions (manager, std::make_shared<ScriptElementObjects>());
    addGroupFunctions (manager);
    manager.addContextScript ("elementObjects", ScriptElementObjects::contextScript());
}

} // namespace maquillage
