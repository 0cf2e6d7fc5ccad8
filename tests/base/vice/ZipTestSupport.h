/*
 * Helpers shared by the zip tests: they build archives directly with libzip, run command line
 * tools, and turn folder trees into strings. Because makeArchive bypasses the classes under test,
 * it can produce names and links that a well-behaved writer would not. The string helpers reduce a
 * whole result to one value, where an empty string stands for nothing found.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <zip.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

namespace zip_test_support
{

// A name that ends in "/" with empty content becomes a folder entry; anything else becomes a file
// entry. For a symbolic link the content is the link's target.
struct Entry
{
    std::string name;
    std::string content;
    bool symbolicLink = false;
};

/** Writes an archive with exactly these entries (any names at all) straight through libzip. */
inline bool makeArchive (const juce::File& path, const std::vector<Entry>& entries, const std::string& comment = {})
{
    int error = 0;
    auto* archive = zip_open (path.getFullPathName().toRawUTF8(), ZIP_CREATE | ZIP_TRUNCATE, &error);

    if (archive == nullptr)
        return false;

    // Entries are taken by reference for a reason: libzip neither copies nor owns the buffers
    // passed to it below and reads them only in zip_close, so the strings must live until then.
    for (const auto& e : entries)
    {
        const auto isFolder = ! e.name.empty() && e.name.back() == '/' && e.content.empty();
        // Stays -1 if no source can be made, so that failure ends in the same check as a failed
        // add.
        zip_int64_t index = -1;

        if (isFolder)
            index = zip_dir_add (archive, e.name.c_str(), ZIP_FL_ENC_UTF_8);
        else if (auto* source = zip_source_buffer (archive, e.content.data(), e.content.size(), 0))
            index = zip_file_add (archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8);

        if (index < 0)
            return false;

        // The Unix mode sits in the upper 16 bits of the attributes: S_IFLNK | 0777 is 0xa1ff,
        // which becomes 0xa1ff0000. The cast binds before the shift, so the shift is done unsigned
        // and can't overflow an int.
        if (e.symbolicLink)
            zip_file_set_external_attributes (archive, (zip_uint64_t) index, 0, ZIP_OPSYS_UNIX,
                                              (zip_uint32_t) (S_IFLNK | 0777) << 16);
    }

    if (! comment.empty())
        zip_set_archive_comment (archive, comment.c_str(), (zip_uint16_t) comment.size());

    // The archive is actually written here, so errors in writing show only in this result.
    return zip_close (archive) == 0;
}

struct CommandResult
{
    int exitCode;
    juce::String output;
};

// Arguments are passed as a list, without a shell, so paths need no quoting. An exit code of -1
// with no output means that the command couldn't be started.
inline CommandResult run (const juce::StringArray& command)
{
    juce::ChildProcess process;

    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return { -1, {} };

    // Output is read before waiting: a child that fills the pipe would otherwise block while this
    // side waits for it to end.
    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (30000);
    return { (int) process.getExitCode(), output };
}

/** The strings joined with "|", for readable comparisons. */
inline std::string joined (const juce::StringArray& strings)
{
    return strings.joinIntoString ("|").toStdString();
}

/** Every file and folder below a folder, as paths relative to it, sorted and joined with "|". */
inline std::string listTree (const juce::File& folder)
{
    juce::StringArray paths;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*",
                                                             juce::File::findFilesAndDirectories,
                                                             juce::File::FollowSymlinks::no))
        paths.add (entry.getFile().getRelativePathFrom (folder));

    // Directory iteration has no dependable order; the case-sensitive sort makes results
    // comparable, with a folder ahead of its content.
    paths.sort (false);
    return joined (paths);
}

} // namespace zip_test_support
