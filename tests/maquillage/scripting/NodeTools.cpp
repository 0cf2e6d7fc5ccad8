/*
 * Runs the tests' Node.js scripts as child processes and hands back what they print. The child may
 * need the message loop of this process to get its answers, so its output is read on a second
 * thread while the loop turns here. runDebuggerClient builds on runNodeScript and takes the last
 * printed line as the result.
 */
#include "tests/maquillage/scripting/NodeTools.h"

#include "tests/support/BuildPaths.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace node_tools
{

juce::File sourceFolder()
{
    return juce::File (test_support::sourceFolder());
}

Run runNodeScript (const juce::String& script, const juce::StringArray& arguments, const juce::StringArray& environment)
{
    const auto modules = sourceFolder().getChildFile (".deps/npm/node_modules");

    if (! modules.isDirectory())
        return { "the tests' Node.js tools are missing: run scripts/install-npm-tools" };

    juce::StringArray command { "/usr/bin/env" };
    // env takes the NAME=value entries that stand before the program's name, so they must be added
    // ahead of "node".
    command.addArray (environment);
    command.add ("node");
    command.add (sourceFolder().getChildFile ("tests/js").getChildFile (script).getFullPathName());
    command.add (modules.getFullPathName());
    command.addArray (arguments);

    juce::ChildProcess process;

    if (! process.start (command))
        return { "node did not start" };

    // The output is read on a thread of its own (reads block) while the message loop runs.
    juce::MemoryOutputStream output;
    std::atomic<bool> ended { false };
    std::thread reader ([&] {
        char buffer[4096];

        while (const auto n = process.readProcessOutput (buffer, sizeof (buffer)))
            output.write (buffer, (size_t) n);

        ended = true;
    });

    // After 90 seconds the child is killed, which ends the blocked read; without that the join
    // below could wait for ever.
    if (! test_support::runMessageLoopUntil ([&] { return ended.load(); }, 90000))
        process.kill();

    // The thread writes to output until it ends, so the text may be read only after the join.
    reader.join();
    return { output.toString() };
}

juce::var runDebuggerClient (int port, const juce::String& scenario, const juce::StringArray& environment)
{
    const auto run = runNodeScript ("debugger-client.js", { juce::String (port), scenario }, environment);
    const auto lines = juce::StringArray::fromLines (run.output.trim());
    // Lines printed before the result are skipped; the trim keeps a closing line break from
    // counting as the last line.
    const auto seen = juce::JSON::parse (lines[lines.size() - 1]);
    EXPECT_TRUE (seen.isObject()) << run.output;
    return seen;
}

} // namespace node_tools
