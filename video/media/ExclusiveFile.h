#pragma once

#include <juce_core/juce_core.h>

namespace video
{

/** Files the recording side makes. */
namespace exclusive_file
{

/** Creates the file (mode 0600) only if nothing, not even a dangling link, has that name. */
bool create (const juce::File& file);

/** The first of name + suffix + ext, name + suffix + "2" + ext, ... beside `beside` that create()
    could make; an empty file (no path) when none of the first hundred could. */
juce::File createBeside (const juce::File& beside, const juce::String& suffix);

/** The user's own folder for the recorder's frame store: "calderwave-<uid>" in the temp folder,
    mode 0700. Refused (an empty file) when the name is taken by anything that is not a folder of
    ours with that mode, such as another user's folder or a link placed there. */
juce::File privateTempFolder();

/** The file, made if missing (mode 0600, never through a link), locked against every other
    process for as long as this lives: a fixed name in the user's folder serves one process at a
    time, and another process is told it is taken. */
class Lock
{
public:
    explicit Lock (const juce::File& file);
    ~Lock();

    bool isHeld() const noexcept { return descriptor >= 0; }

private:
    int descriptor = -1;

    JUCE_DECLARE_NON_COPYABLE (Lock)
};

} // namespace exclusive_file
} // namespace video
