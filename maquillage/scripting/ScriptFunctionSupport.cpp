#include "maquillage/scripting/ScriptFunctionSupport.h"

namespace maquillage::script_function_support
{

void addQuery (GuiActionManager& manager, const juce::String& name, Query query, const juce::var& fallback)
{
    manager.addScriptFunction (name, [query = std::move (query), fallback] (const Arguments& arguments) {
        auto* current = GuiActionManager::getInstanceWithoutCreating();
        return current != nullptr ? query (*current, arguments) : fallback;
    });
}

void addCommand (GuiActionManager& manager, const juce::String& name, Command command)
{
    addQuery (manager, name, [command = std::move (command)] (GuiActionManager& current, const Arguments& arguments) {
        command (current, arguments);
        return juce::var::undefined();
    });
}

void changeLayout (GuiActionManager& manager, std::function<void (LayoutManager&)> change)
{
    // Posted messages die with the manager that would run them.
    manager.postToMessageThread ([&manager, change = std::move (change)] {
        if (auto* layout = manager.getLayoutManager())
            change (*layout);
    });
}

juce::var askLayout (GuiActionManager& manager, const juce::String& what, const std::function<juce::var (LayoutManager&)>& question,
                     const juce::var& fallback)
{
    auto answer = fallback;
    manager.askOnMessageThread (what, [&] {
        if (auto* layout = manager.getLayoutManager())
            answer = question (*layout);
    });
    return answer;
}

} // namespace maquillage::script_function_support
