#pragma once

#include <juce_core/juce_core.h>

namespace maquillage
{

/** What the skin engine asks of the script engine: run a skin's handler or script text. Values
    travel as arguments, never spliced into source text. The action manager implements it.
    Message thread. */
class ScriptRunner
{
public:
    virtual ~ScriptRunner() = default;

    /** Calls the function the handler text names with the arguments (an array of values); a
        synchronous call waits for the result and answers its text, an asynchronous one answers
        an empty text. The label names the script context. */
    virtual juce::String callHandler (const juce::String& handler, const juce::var& arguments, const juce::String& label,
                                      bool synchronous) = 0;

    /** Runs the script text later; the label names the script context. */
    virtual void runScriptAsync (const juce::String& script, const juce::String& label) = 0;
};

} // namespace maquillage
