#pragma once

#include "maquillage/scripting/GuiActionManager.h"

#include <functional>

namespace maquillage
{

class LayoutManager;

/** What the skin's script function families share. Script thread, unless said otherwise. */
namespace script_function_support
{

using Arguments = juce::Array<juce::var>;
using Query = std::function<juce::var (GuiActionManager&, const Arguments&)>;
using Command = std::function<void (GuiActionManager&, const Arguments&)>;

/** Installs a function that answers the query's result, or the fallback when there is no action
    manager (which happens only during shutdown). */
void addQuery (GuiActionManager& manager, const juce::String& name, Query query,
               const juce::var& fallback = juce::var::undefined());

/** Installs a function that does the command and answers undefined. */
void addCommand (GuiActionManager& manager, const juce::String& name, Command command);

/** Runs the change on the message thread with the layout manager of that moment, after every
    change posted before it. Nothing without a layout manager. */
void changeLayout (GuiActionManager& manager, std::function<void (LayoutManager&)> change);

/** Asks the layout manager on the message thread and waits for the answer; the fallback when
    there is no layout manager or the message thread cannot answer (it waits for this script). */
juce::var askLayout (GuiActionManager& manager, const juce::String& what, const std::function<juce::var (LayoutManager&)>& question,
                     const juce::var& fallback);

} // namespace script_function_support
} // namespace maquillage
