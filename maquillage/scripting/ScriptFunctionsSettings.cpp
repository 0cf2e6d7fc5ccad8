/*
 * Gives skin scripts their timers, their stored settings and the registration of handlers, as
 * global functions that forward to a GuiActionManager. addSettingsScriptFunctions hands the
 * manager two sorts: functions that take the manager and the script's arguments, and closures
 * around pointers to the manager's own methods. A skin's values are stored under a key scoped by
 * the skin's identifier, while program values keep the plain key and must first pass the store's
 * allow-list. With no store, reads answer a fallback or an empty text and writes do nothing.
 */
#include "maquillage/scripting/GuiActionManager.h"
#include "maquillage/scripting/InternalSettings.h"
#include "maquillage/scripting/ScriptArguments.h"
#include "maquillage/scripting/ScriptFunctionFamily.h"
#include "maquillage/scripting/SkinScriptFunctions.h"
#include "maquillage/widgets/DeveloperConsole.h"

#include <cmath>

namespace maquillage
{

namespace script_functions_settings
{

using Arguments = juce::Array<juce::var>;
namespace args = script_arguments;

/** Stores the value with its script type: a flag, a number as a double, a text; nothing else. */
template <typename Store>
void storeTyped (const juce::var& value, Store&& store)
{
    // Null, an object or an array matches no branch, so store is not called and an entry already
    // there keeps its value. The integer 3 is stored as 3.0.
    if (value.isBool())
        store ((bool) value);
    else if (value.isInt() || value.isInt64() || value.isDouble())
        store ((double) value);
    else if (value.isString())
        store (value.toString());
}

/** Skins reach only the program settings on the allow-list; a refusal is told to the skin's author. */
bool isOpenToSkins (const InternalSettings& store, const juce::String& key)
{
    if (store.isProgramKeyAllowed (key))
        return true;

    DeveloperConsole::getInstance().log ("Program setting refused, it is not open to skins: " + key, DeveloperConsole::warning);
    return false;
}

/** A skin's values are its own: the keys it names are kept apart from every other skin's and
    from the program's own entries of the store. */
juce::var getSettingValue (GuiActionManager& manager, const Arguments& arguments)
{
    const auto fallback = args::isAbsent (arguments, 1) ? juce::String() : args::text (arguments, 1);
    auto* store = manager.getInternalSettings();
    return store != nullptr ? store->getScriptValue (manager.getSkinIdentifier(), args::text (arguments, 0), fallback)
                            : fallback;
}

juce::var setSettingValue (GuiActionManager& manager, const Arguments& arguments)
{
    const auto key = args::text (arguments, 0);
    const auto scoped = InternalSettings::scriptKey (manager.getSkinIdentifier(), key);

    // The empty test looks at the key as the script gave it, not at the scoped one.
    if (auto* store = manager.getInternalSettings(); store != nullptr && key.isNotEmpty())
        storeTyped (args::argument (arguments, 1), [&] (auto value) { store->setValue (scoped, value); });

    return {};
}

// A refused key and a missing store both give an empty text, so the script cannot tell the two
// apart.
juce::var getProgramSettingValue (GuiActionManager& manager, const Arguments& arguments)
{
    const auto key = args::text (arguments, 0);
    auto* store = manager.getInternalSettings();
    return store != nullptr && isOpenToSkins (*store, key) ? store->getProgramValue (key) : juce::String();
}

juce::var setProgramSettingValue (GuiActionManager& manager, const Arguments& arguments)
{
    const auto key = args::text (arguments, 0);

    if (auto* store = manager.getInternalSettings(); store != nullptr && key.isNotEmpty() && isOpenToSkins (*store, key))
        storeTyped (args::argument (arguments, 1), [&] (auto value) { store->setProgramValue (key, value); });

    return {};
}

/** A function runs later as itself (its closure intact); anything else as script text. Every
    call gets an id of its own, also with no delay: such a script runs after the current one. */
juce::var setTimeout (GuiActionManager& manager, const Arguments& arguments)
{
    // Reads the native call that is running now, so it must be made inside that call. The answer
    // is a marker text that ScriptRuntime::execute later swaps for the function, or empty if the
    // first argument is no function.
    auto script = manager.getScriptRuntime().keepFunctionArgument (0);

    if (script.isEmpty())
        script = args::text (arguments, 0);

    const auto delay = args::number (arguments, 1);
    // NaN would slip through jlimit's comparisons and has no int value, so it is caught first.
    // Zero and negative delays become 1, 250.7 becomes 250, and infinity becomes the largest int.
    const auto delayMs = std::isnan (delay) ? 1 : (int) juce::jlimit (1.0, (double) std::numeric_limits<int>::max(), delay);

    juce::String ignored;
    return manager.runScript (script, ignored, {}, delayMs);
}

juce::var clearTimeout (GuiActionManager& manager, const Arguments& arguments)
{
    const auto id = args::number (arguments, 0);

    // NaN, infinity and negative numbers are ignored without an error. A fraction is cut off: 7.9
    // cancels the script with id 7.
    if (std::isfinite (id) && id >= 0 && id <= (double) std::numeric_limits<juce::int64>::max())
        manager.cancelDelayedScript ((juce::int64) id);

    return {};
}

using Registration = void (GuiActionManager::*) (const juce::String&, const juce::String&);

void addRegistration (GuiActionManager& manager, const char* name, Registration registration)
{
    manager.addScriptFunction (name, [&manager, registration] (const Arguments& arguments) {
        (manager.*registration) (args::text (arguments, 0), args::text (arguments, 1));
        // The methods return nothing, so the script gets true whatever the registration did.
        return juce::var (true);
    });
}

} // namespace script_functions_settings

void addSettingsScriptFunctions (GuiActionManager& manager)
{
    using namespace script_functions_settings;

    addManagerScriptFunctions (manager, {
        { "setTimeout", setTimeout },
        { "clearTimeout", clearTimeout },
        { "setSettingValue", setSettingValue },
        { "getSettingValue", getSettingValue },
        { "setProgramSettingValue", setProgramSettingValue },
        { "getProgramSettingValue", getProgramSettingValue },
    });

    // All eight methods share one signature, so a name paired with the wrong method would still
    // compile.
    addRegistration (manager, "registerDatasourceSelectionHandler", &GuiActionManager::registerDatasourceSelectionHandler);
    addRegistration (manager, "unregisterDatasourceSelectionHandler", &GuiActionManager::unregisterDatasourceSelectionHandler);
    addRegistration (manager, "registerKeyPressHandler", &GuiActionManager::registerKeyPressHandler);
    addRegistration (manager, "unregisterKeyPressHandler", &GuiActionManager::unregisterKeyPressHandler);
    addRegistration (manager, "registerCommandHandler", &GuiActionManager::registerCommandHandler);
    addRegistration (manager, "unregisterCommandHandler", &GuiActionManager::unregisterCommandHandler);
    addRegistration (manager, "registerSettingHandler", &GuiActionManager::registerSettingHandler);
    addRegistration (manager, "unregisterSettingHandler", &GuiActionManager::unregisterSettingHandler);
}

} // namespace maquillage
