#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

namespace video_bench
{

/** A temporary folder of the benchmark's own, which the process takes as its temporary folder
    while this lives: the video recorder keeps its frame store in a file of fixed name under it,
    which a program or test of the same user recording meanwhile would otherwise share. */
class PrivateTemp
{
public:
    PrivateTemp()
    {
        if (const char* value = std::getenv (name))
            before = value;
        folder.createDirectory();
        setenv (name, folder.getFullPathName().toRawUTF8(), 1);
    }

    ~PrivateTemp()
    {
        if (before.empty())
            unsetenv (name);
        else
            setenv (name, before.c_str(), 1);
        folder.deleteRecursively();
    }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("bench-temp-", "");

private:
    static constexpr const char* name = "TMPDIR";
    std::string before;
};

} // namespace video_bench
