#pragma once

#include "maquillage/scripting/GuiActionManager.h"
#include "tests/support/MessageLoop.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace script_results
{

/** A script and the result text it must give. */
struct Case
{
    const char* script;
    const char* result;
};

/** Calls every function with every argument list through run; answers the calls that threw, one
    a line with what they threw. */
template <typename Run>
juce::String callsThatThrew (const juce::StringArray& names, const juce::StringArray& argumentLists, Run&& run)
{
    juce::StringArray threw;

    for (auto& name : names)
        for (auto& arguments : argumentLists)
            if (const auto result = run ("try { " + name + " (" + arguments + "); 'ok'; } catch (e) { 'threw ' + e; }"); result != "ok")
                threw.add (name + " (" + arguments + "): " + result);

    return threw.joinIntoString ("\n");
}

/** Runs scripts as a skin's scripts run: queued on the script thread while the message thread goes
    on, so that functions that read or wait for the message thread can answer. */
class ScriptResults
{
public:
    /** Installs the function that hands results back; it takes effect with the next context. */
    void install (maquillage::GuiActionManager& manager)
    {
        manager.addScriptFunction ("reportResult", [s = state] (const juce::Array<juce::var>& arguments) {
            std::lock_guard<std::mutex> guard (s->lock);
            s->text = arguments[0].toString();
            ++s->count;
            return juce::var();
        });
    }

    /** The script's result as text ("" for undefined; "threw " and the exception when it threw),
        or "no result" when it did not report in time. */
    juce::String run (maquillage::GuiActionManager& manager, const juce::String& script)
    {
        const auto before = state->count.load();
        manager.queueScript ("try { const __result = eval (" + maquillage::GuiActionManager::escapeScriptString (script)
                                 + "); reportResult (__result === undefined ? '' : String (__result)); }\n"
                                   "catch (e) { reportResult ('threw ' + e); }",
                             "test");

        if (! test_support::runMessageLoopUntil ([&] { return state->count.load() > before; }, 60000))
            return "no result";

        std::lock_guard<std::mutex> guard (state->lock);
        return state->text;
    }

private:
    struct State
    {
        std::mutex lock;
        juce::String text;
        std::atomic<int> count { 0 };
    };

    std::shared_ptr<State> state = std::make_shared<State>();
};

} // namespace script_results
