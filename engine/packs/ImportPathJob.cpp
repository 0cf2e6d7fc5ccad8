/*
 * Runs an import of one or more paths as a thread pool job. launch queues a job with its own copy
 * of the context; runJob splits the text, imports each existing absolute path and commits after
 * it, then finish hands over the result. A stop request ends the run without the report and
 * without the done callback.
 */
#include "engine/packs/ImportPathJob.h"

#include "engine/packs/PackCollection.h"

namespace marlowfen_engine
{

ImportPathJob::ImportPathJob (const juce::String& p, const ImportContext& c, Done d)
    : juce::ThreadPoolJob ("ImportPathJob:" + p), paths (p), context (c), done (std::move (d))
{
    context.job = this;
}

void ImportPathJob::launch (PackCollection& collection, const juce::String& paths, const ImportContext& context, Done done)
{
    collection.addJob (new ImportPathJob (paths, context, std::move (done)));
}

juce::StringArray ImportPathJob::splitPaths (const juce::String& text)
{
    juce::StringArray parts;
    parts.addTokens (text, "|", "\"");
    juce::StringArray result;

    for (const auto& part : parts)
    {
        // Quotes shield a separator: "/a|b"|/c gives /a|b and /c. Trimming comes first because
        // unquoted looks only at the end characters.
        const auto path = part.trim().unquoted();

        if (path.isNotEmpty())
            result.add (path);
    }

    return result;
}

bool ImportPathJob::importPath (const juce::File& path)
{
    context.setImportState (juce::translate ("Importing ") + path.getFileNameWithoutExtension());

    if (path.isDirectory())
        return context.importDirectory (path);

    return context.importFile (path);
}

juce::ThreadPoolJob::JobStatus ImportPathJob::runJob()
{
    bool imported = false;

    for (const auto& text : splitPaths (paths))
    {
        if (context.shouldStop())
            return jobHasFinished;

        // Text that is no absolute path names nothing this job may look for.
        if (! juce::File::isAbsolutePath (text))
            continue;

        const juce::File path (text);

        // importPath stands first so that an earlier success does not short-circuit it.
        if (path.exists())
            imported = importPath (path) || imported;

        context.commitRows();
    }

    if (context.shouldStop())
        return jobHasFinished;

    context.reportIgnoredFiles();
    finish (imported);
    return jobHasFinished;
}

void ImportPathJob::finish (bool imported)
{
    // A pack to load takes precedence over placing files on pads.
    if (context.loadWhenDone && context.packId != -1)
        context.getCollection()->requestPackLoad (context.packId);
    else if (context.targetPadPosition != -1)
        context.getCollection()->placeImportedFiles (context.imported, context.targetGridType, context.targetPadPosition);

    // The callback is copied, as the job may be gone when the message thread runs it.
    if (done)
        juce::MessageManager::callAsync ([callback = done, imported] { callback (imported); });
}

} // namespace marlowfen_engine
