#include "base/vice/FileUtilities.h"

#include "base/vice/TextUtilities.h"

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <dirent.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vice
{

namespace file_utilities
{

bool readStatus (const juce::String& path, struct stat& status)
{
    return path.isNotEmpty() && ::stat (path.toRawUTF8(), &status) == 0;
}

/** Starts a program from an argument vector (never through a shell, so no argument is ever
    interpreted) and reaps it in the background when it ends. Returns whether it started. */
bool startDetached (const juce::StringArray& arguments)
{
    std::vector<char*> argv;

    for (const auto& a : arguments)
        argv.push_back (const_cast<char*> (a.toRawUTF8()));

    argv.push_back (nullptr);

    pid_t pid = 0;

    if (posix_spawnp (&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;

    std::thread ([pid] { ::waitpid (pid, nullptr, 0); }).detach();
    return true;
}

/** The link's target; empty when it is no link or its target is no valid UTF-8 (no juce::File can
    name such a path). */
juce::String readLink (const juce::String& path)
{
    char target[4096];
    const auto length = ::readlink (path.toRawUTF8(), target, sizeof (target));

    if (length <= 0)
        return {};

    return textFromOutside (target, (std::size_t) length, InvalidUtf8::refuse).value_or (juce::String());
}

} // namespace file_utilities

bool pathExists (const juce::String& path, bool mustBeFile)
{
    struct stat status {};

    if (! file_utilities::readStatus (path, status))
        return false;

    return ! mustBeFile || ! S_ISDIR (status.st_mode);
}

juce::int64 getFileSize (const juce::String& path)
{
    struct stat status {};
    return file_utilities::readStatus (path, status) ? (juce::int64) status.st_size : 0;
}

juce::File childFileNamed (const juce::File& folder, const juce::String& name)
{
    // "./" keeps getChildFile from reading a leading "~" as the home folder.
    return folder.getChildFile ("./" + name);
}

juce::Array<juce::File> listFolder (const juce::File& folder)
{
    juce::Array<juce::File> entries;
    auto* listing = ::opendir (folder.getFullPathName().toRawUTF8());

    if (listing == nullptr)
        return entries;

    while (const auto* entry = ::readdir (listing))
    {
        const auto name = textFromOutside (entry->d_name, InvalidUtf8::refuse);

        if (name.has_value() && *name != "." && *name != "..")
            entries.add (childFileNamed (folder, *name));
    }

    ::closedir (listing);
    return entries;
}

juce::String getSpecialFolder (juce::File::SpecialLocationType folder)
{
    return juce::File::getSpecialLocation (folder).getFullPathName();
}

juce::File getLocalAppDataFolder()
{
    // A relative $XDG_DATA_HOME is invalid and must be ignored.
    const auto* variable = std::getenv ("XDG_DATA_HOME");
    const auto configured = textFromOutside (variable, InvalidUtf8::refuse).value_or (juce::String());

    if (juce::File::isAbsolutePath (configured) && configured.startsWithChar ('/'))
        return juce::File (configured);

    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    if (home == juce::File() || ! home.isDirectory())
        return {};

    return home.getChildFile (".local/share");
}

bool revealInExplorer (const juce::File& file)
{
    // File managers cannot be told to select a file in a standard way: show its folder.
    if (! file.exists())
        return false;

    return file_utilities::startDetached ({ "xdg-open", file.getParentDirectory().getFullPathName() });
}

bool openWebLink (const juce::String& url)
{
    const auto lower = url.toLowerCase();

    if (! (lower.startsWith ("http://") || lower.startsWith ("https://")))
        return false;

    for (const auto c : url)
        if (c <= 0x20 || c == 0x7f)
            return false;

    return file_utilities::startDetached ({ "xdg-open", url });
}

bool launchExecutable (const juce::File& file)
{
    struct stat status {};

    if (! file_utilities::readStatus (file.getFullPathName(), status) || ! S_ISREG (status.st_mode)
        || ::access (file.getFullPathName().toRawUTF8(), X_OK) != 0)
        return false;

    return file_utilities::startDetached ({ file.getFullPathName() });
}

bool isProcessRunning (const juce::File& file)
{
    const auto name = file.getFileName();

    for (const auto& process : listFolder (juce::File ("/proc")))
    {
        if (! process.getFileName().containsOnly ("0123456789"))
            continue;

        // Other users' executables are unreadable; their processes are not ours to find.
        const auto executable = file_utilities::readLink (process.getFullPathName() + "/exe");

        if (executable.isNotEmpty() && executable.fromLastOccurrenceOf ("/", false, false) == name)
            return true;
    }

    return false;
}

} // namespace vice
