#pragma once

#include "engine/packs/ImportContext.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace marlowfen_engine
{

/** Imports one or more files and folders ("|" between paths, double quotes around a path holding
    "|") with its own copy of a context, on a thread of the collection's pool. A path that does not
    exist is left out; the others are still imported. */
class ImportPathJob : public juce::ThreadPoolJob
{
public:
    /** Called on the message thread once the job ended unstopped: whether anything was imported. */
    using Done = std::function<void (bool imported)>;

    ImportPathJob (const juce::String& paths, const ImportContext& context, Done done);

    /** Makes the job and hands it to the collection's pool. */
    static void launch (PackCollection& collection, const juce::String& paths, const ImportContext& context, Done done = {});

    /** The paths of the text, in order, quotes removed. */
    static juce::StringArray splitPaths (const juce::String& paths);

    JobStatus runJob() override;

private:
    bool importPath (const juce::File& path);
    void finish (bool imported);

    juce::String paths;
    ImportContext context;
    Done done;
};

} // namespace marlowfen_engine
