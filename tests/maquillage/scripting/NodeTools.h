#pragma once

#include <juce_core/juce_core.h>

namespace node_tools
{

/** The repository's folder (the tests' Node.js tools live in tests/js, their packages in .deps/npm). */
juce::File sourceFolder();

/** What the script printed, stdout and stderr together. (Its exit code is not told: children of a
    test process may be reaped before JUCE reads their status.) */
struct Run
{
    juce::String output;
};

/** Runs a script of tests/js with node, the installed packages' folder as first argument, while the
    message loop runs; environment entries as "NAME=value". */
Run runNodeScript (const juce::String& script, const juce::StringArray& arguments, const juce::StringArray& environment = {});

/** tests/js/debugger-client.js against the port: the JSON object it printed (void, with a test
    failure, when it failed). */
juce::var runDebuggerClient (int port, const juce::String& scenario, const juce::StringArray& environment);

} // namespace node_tools
