#pragma once

#include "maquillage/scripting/GuiActionManager.h"

#include <initializer_list>
#include <utility>

namespace maquillage
{

/** A global script function that works through the action manager. */
using ManagerScriptFunction = juce::var (*) (GuiActionManager& manager, const juce::Array<juce::var>& arguments);

/** Installs each (name, function) of a family. */
inline void addManagerScriptFunctions (GuiActionManager& manager,
                                       std::initializer_list<std::pair<const char*, ManagerScriptFunction>> functions)
{
    for (auto& [name, function] : functions)
        manager.addScriptFunction (name, [&manager, f = function] (const juce::Array<juce::var>& arguments) {
            return f (manager, arguments);
        });
}

} // namespace maquillage
