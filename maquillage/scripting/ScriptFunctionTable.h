#pragma once

#include "maquillage/scripting/ScriptRuntime.h"

#include <vector>

namespace maquillage
{

/** What help tells about one global script function. */
struct ScriptFunctionInfo
{
    juce::String name;
    juce::String signature;
    juce::String help;
};

/** The skin API's global functions: the documented ones in their installation order with their
    signatures and help texts, and which of them the newest script context installed. */
class ScriptFunctionTable
{
public:
    /** Every documented function, in installation order. */
    static const std::vector<ScriptFunctionInfo>& getDocumented();

    /** The documented function of that name (case-sensitive), or null. */
    static const ScriptFunctionInfo* findDocumented (const juce::String& name);

    /** The functions in installation order: the documented ones in the table's order, then the
        others in the order they were added. */
    static std::vector<ScriptRuntime::GlobalFunction> inInstallationOrder (const std::vector<ScriptRuntime::GlobalFunction>& functions);

    /** Records the functions of a new context (replacing those of the one before). Any thread. */
    static void setInstalled (const std::vector<ScriptRuntime::GlobalFunction>& functions);

    /** The documented functions that the newest context installed, in installation order. Any thread. */
    static std::vector<ScriptFunctionInfo> getInstalled();
};

} // namespace maquillage
