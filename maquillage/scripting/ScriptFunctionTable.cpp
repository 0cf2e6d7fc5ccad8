#include "maquillage/scripting/ScriptFunctionTable.h"

#include <algorithm>
#include <mutex>

namespace maquillage
{

namespace script_function_table
{

const ScriptFunctionInfo documented[] = {
    { "help", "void help()", "Print this page." },
    { "alert", "void alert(msg)", "Display an alert box containing a message." },
    { "yesNoAlert", "void yesNoAlert(title,msg,icon)", "Display an alert box containing a message." },
    { "prompt", "String prompt(title, message, defaultText)", "" },
    { "log", "void log(msg)", "Print message in console." },
    { "dbg", "void dbg(msg)", "Print message in debugger." },
    { "getTempFilePath", "String getTempFilePath(fileName)", "" },
    { "hasFeature", "void hasFeature(feature)", "hasFeature" },
    { "assert", "void assert(test)", "Assertion test." },
    { "logStack", "void logStack()", "Print current call stack." },
    { "getMonitorCount", "int getMonitorCount()", "Get current monitor count." },
    { "giveAwayFocus", "void giveAwayFocus()", "Give away focus." },
    { "fileChooser", "String fileChooser(initialDirectory)", "Opens a file chooser." },
    { "setTimeout", "", "Calls a function or evaluates an expression after a specified number of milliseconds." },
    { "clearTimeout", "", "Clears a timer set with the setTimeout() method." },
    { "setSettingValue", "void setSettingValue(key, value)", "" },
    { "getSettingValue", "string getSettingValue(value, defautValue)", "" },
    { "setProgramSettingValue", "void setProgramSettingValue(key, value)", "" },
    { "getProgramSettingValue", "string getProgramSettingValue(value)", "" },
    { "getComponent", "component getComponent(componentID)", "" },
    { "getComponents", "componentArray getComponents(componentID)", "" },
    { "createDatasource", "", "" },
    { "getFirstSelectedIndexFromDataSource", "", "" },
    { "setDataSourceSelectedIndex", "setDataSourceSelectedIndex(dataURI, index, shouldSelect=true)", "" },
    { "getDataSourceStringAt", "", "" },
    { "setDataSourceStringAt", "", "" },
    { "registerDatasourceSelectionHandler", "", "" },
    { "unregisterDatasourceSelectionHandler", "", "" },
    { "dispatchStringControl", "", "" },
    { "dispatchNormalControl", "", "" },
    { "dispatchIntegerControl", "", "" },
    { "dispatchRealControl", "", "" },
    { "dispatchLogicControl", "", "" },
    { "toggleLogicControl", "", "" },
    { "dispatchTriggerControl", "", "" },
    { "dispatchAppControl", "", "" },
    { "broadcastState", "", "" },
    { "getStringControlState", "", "" },
    { "getNormalControlState", "", "" },
    { "getIntegerControlState", "", "" },
    { "getLogicControlState", "", "" },
    { "getAnswerFromRequest", "", "" },
    { "hasClass", "", "" },
    { "addClass", "", "" },
    { "removeClass", "", "" },
    { "modifyClasses", "", "" },
    { "editStyleClass", "", "" },
    { "appendChild", "", "" },
    { "removeChild", "", "" },
    { "removeAllChildren", "", "" },
    { "moveComponent", "", "" },
    { "scrollComponentTo", "", "" },
    { "switchCase", "", "" },
    { "updateLayout", "", "" },
    { "updateWholeLayout", "", "" },
    { "preventLayoutUpdate", "", "" },
    { "preventComponentMotion", "", "" },
    { "isModalComponentPresent", "", "" },
    { "exitModalState", "", "" },
    { "isMouseOver", "", "" },
    { "isCopyModifierKeyDown", "", "" },
    { "registerKeyPressHandler", "", "" },
    { "unregisterKeyPressHandler", "", "" },
    { "registerCommandHandler", "", "" },
    { "unregisterCommandHandler", "", "" },
    { "registerSettingHandler", "", "" },
    { "unregisterSettingHandler", "", "" },
    { "invokeMethod", "", "" },
    { "invokeMethodSync", "", "" },
    { "setTemplateArgument", "", "" },
    { "setActiveTouchbar", "", "" },
    { "getActiveTouchbar", "", "" },
    { "setComponentsVisibility", "", "" },
    { "setComponentsActive", "", "" },
};

/** The position in the documented order; functions not documented come after all of them. */
size_t rankOf (const juce::String& name)
{
    const auto& table = ScriptFunctionTable::getDocumented();
    const auto found = std::find_if (table.begin(), table.end(), [&name] (auto& info) { return info.name == name; });
    return (size_t) std::distance (table.begin(), found);
}

std::mutex installedLock;
juce::StringArray installedNames;

} // namespace script_function_table

const std::vector<ScriptFunctionInfo>& ScriptFunctionTable::getDocumented()
{
    static const std::vector<ScriptFunctionInfo> table (std::begin (script_function_table::documented),
                                                        std::end (script_function_table::documented));
    return table;
}

const ScriptFunctionInfo* ScriptFunctionTable::findDocumented (const juce::String& name)
{
    const auto& table = getDocumented();
    const auto rank = script_function_table::rankOf (name);
    return rank < table.size() ? &table[rank] : nullptr;
}

std::vector<ScriptRuntime::GlobalFunction> ScriptFunctionTable::inInstallationOrder (const std::vector<ScriptRuntime::GlobalFunction>& functions)
{
    auto ordered = functions;
    std::stable_sort (ordered.begin(), ordered.end(), [] (auto& a, auto& b) {
        return script_function_table::rankOf (a.name) < script_function_table::rankOf (b.name);
    });
    return ordered;
}

void ScriptFunctionTable::setInstalled (const std::vector<ScriptRuntime::GlobalFunction>& functions)
{
    juce::StringArray names;

    for (auto& function : functions)
        names.add (function.name);

    const std::lock_guard<std::mutex> guard (script_function_table::installedLock);
    script_function_table::installedNames = names;
}

std::vector<ScriptFunctionInfo> ScriptFunctionTable::getInstalled()
{
    const std::lock_guard<std::mutex> guard (script_function_table::installedLock);
    std::vector<ScriptFunctionInfo> installed;

    for (auto& info : getDocumented())
        if (script_function_table::installedNames.contains (info.name))
            installed.push_back (info);

    return installed;
}

} // namespace maquillage
