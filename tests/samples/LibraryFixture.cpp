#include "LibraryFixture.h"

#include <cstdlib>

namespace samples_test
{

juce::String runSqliteShell (const juce::File& database, const juce::String& input)
{
    const auto script = database.getSiblingFile ("shell-input.sql");
    script.replaceWithText (input);
    juce::ChildProcess shell;
    if (! shell.start (juce::StringArray { "sh", "-c", "sqlite3 -batch \"$0\" < \"$1\"", database.getFullPathName(),
                                           script.getFullPathName() }))
        return {};
    auto output = shell.readAllProcessOutput();
    shell.waitForProcessToFinish (60000);
    script.deleteFile();
    return output;
}

int runChildTest (const juce::String& filter, const juce::StringPairArray& environment, juce::String* output)
{
    juce::StringArray command { "env" };
    for (const auto& key : environment.getAllKeys())
        command.add (key + "=" + environment[key]);
    command.add (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName());
    command.add ("--gtest_filter=" + filter);
    command.add ("--gtest_also_run_disabled_tests");

    juce::ChildProcess child;
    if (! child.start (command))
        return -1;
    const auto text = child.readAllProcessOutput();
    if (output != nullptr)
        *output = text;
    if (! child.waitForProcessToFinish (60000))
    {
        child.kill();
        return -1;
    }
    return (int) child.getExitCode();
}

} // namespace samples_test
