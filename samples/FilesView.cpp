/*
 * Lists a folder or the drives into entries and serves their properties as text by row and key.
 * The setters store their setting and, when asked, call refresh, which replaces the entries, notes
 * whether the folder could be read, refills the cache with the common keys and tells the
 * listeners. Other keys are worked out from the stored entry at the first getValue. A row number
 * therefore holds its meaning until the next refresh and must not be kept beyond it.
 */
#include "samples/FilesView.h"

#include "base/vice/FileUtilities.h"
#include "samples/BrowserSkin.h"
#include "samples/DatabaseView.h"
#include "services/features/Features.h"

#include <dirent.h>

namespace samples
{

namespace files_view_cpp
{

/** The keys every refresh fills for every entry; the other kinds are worked out when asked. */
const char* const prefetchedKeys[] = { "id", "filePath", "fileName", "isFolder", "isVideoFile", "isAudioFile",
                                       "size", "modificationTime", "creationTime" };

/** The wildcards of a filter as the toolkit's folder listings read them. */
juce::StringArray parseWildcards (const juce::String& filter)
{
    // Quoted parts stay together and blanks are trimmed: "*.wav; *.aif" gives "*.wav" and "*.aif".
    // An empty filter gives no wildcard, so matchesAny then refuses each file.
    auto wildcards = juce::StringArray::fromTokens (filter, ";,", "\"'");
    wildcards.trim();
    wildcards.removeEmptyStrings();
    return wildcards;
}

bool matchesAny (const juce::StringArray& wildcards, const juce::String& name)
{
    for (const auto& wildcard : wildcards)
        if (name.matchesWildcard (wildcard, ! juce::File::areFileNamesCaseSensitive()))
            return true;
    return false;
}

juce::String flag (bool value)
{
    return value ? "1" : "0";
}

/** Whether the folder exists and this process may list it. */
bool canBeListed (const juce::File& folder)
{
    // One open attempt answers for both existence and permission; without closing it again,
    // repeated refreshes would use up the process's descriptors.
    auto* listing = ::opendir (folder.getFullPathName().toRawUTF8());

    if (listing == nullptr)
        return false;

    ::closedir (listing);
    return true;
}
} // namespace files_view_cpp

using namespace files_view_cpp;

void FilesView::addListener (Listener* listener)
{
    // A second registration is ignored without another call, so a listener is told once per
    // change.
    if (listener == nullptr || std::find (listeners.begin(), listeners.end(), listener) != listeners.end())
        return;
    listeners.push_back (listener);
    listener->filesViewChanged();
}

void FilesView::removeListener (Listener* listener)
{
    std::erase (listeners, listener);
}

void FilesView::setup (const juce::String& folderText, const juce::String& newFilter, const juce::String& column,
                       bool shouldAscend, bool showHidden)
{
    // The setters are told not to refresh, so the folder is listed once, with all the new settings
    // in place.
    setDirectory (folderText, false);
    showHiddenFiles = showHidden;
    setFilter (newFilter, false);
    setSortColumn (column, shouldAscend, false);
    refresh (true, true);
}

void FilesView::setDirectory (const juce::String& text, bool refreshNow)
{
    juce::StringArray directoryKeys;
    extractPlaceholderKeys (text, directoryKeys);
    juce::StringPairArray values (true);

    // Placeholders are resolved when the text is set, not at each listing; "APP_computerDrives"
    // resolves to the very text that listEntries compares with.
    for (const auto& key : directoryKeys)
        resolveApplicationFunction (key, values);

    directoryText = fillPlaceholders (text, values);

    if (directoryText.isNotEmpty())
        requestFolderAccess (true);

    if (refreshNow)
        refresh (true, true);
}

void FilesView::setFilter (const juce::String& newFilter, bool refreshNow)
{
    filter = newFilter;
    if (refreshNow)
        refresh (true, true);
}

void FilesView::setSortColumn (const juce::String& column, bool shouldAscend, bool refreshNow)
{
    sortColumn = column;
    ascending = shouldAscend;
    if (refreshNow)
        refresh (true, true);
}

std::vector<juce::File> FilesView::listEntries() const
{
    std::vector<juce::File> folders, files;

    if (directoryText == computerDrives)
    {
        juce::Array<juce::File> roots;
        juce::File::findFileSystemRoots (roots);
        return { roots.begin(), roots.end() };
    }

    // A relative text names no folder: it would be taken from wherever the program was started.
    if (! juce::File::isAbsolutePath (directoryText))
        return {};

    const auto wildcards = parseWildcards (filter);

    for (const auto& entry : vice::listFolder (juce::File (directoryText)))
    {
        if (entry.isHidden() && ! showHiddenFiles)
            continue;

        // A link that leads nowhere or round in a circle is neither: it is left out.
        if (entry.isDirectory())
            folders.push_back (entry);
        else if (entry.existsAsFile() && matchesAny (wildcards, entry.getFileName()))
            files.push_back (entry);
    }

    // Two lists keep folders ahead of files while each group stays in the order of the listing;
    // the wildcards were applied to files alone.
    folders.insert (folders.end(), files.begin(), files.end());
    return folders;
}

void FilesView::refresh (bool recount, bool notify)
{
    entries = listEntries();
    // An unreadable folder and an empty one both yield no entries; this flag tells them apart. The
    // drives text is no absolute path and leaves it false.
    folderUnreadable = juce::File::isAbsolutePath (directoryText) && juce::File (directoryText).isDirectory()
                       && ! canBeListed (juce::File (directoryText));

    // Without recount getNumFiles keeps the earlier number although the entries are new; getValue
    // checks rows against the entries, not this count.
    if (recount)
        numFiles = static_cast<int> (entries.size());

    // The cache is keyed by row number, which may now mean another entry, so the old values must
    // go before any is read.
    cache.clear();

    for (int row = 0; row < static_cast<int> (entries.size()); ++row)
        for (const auto* key : prefetchedKeys)
            cache[{ row, key }] = computeValue (entries[(size_t) row], key);

    if (notify)
        callListeners();
}

bool FilesView::isOfKind (const juce::File& file, core::MediaKind kind)
{
    if (file.getFileExtension().isEmpty())
        return true;

    return core::MediaKinds::ofFile (file) == kind;
}

// A file without extension answers "1" to each of the kind keys and a folder "0": a file "README"
// counts as both video and audio. Times are milliseconds since 1970, as text.
juce::String FilesView::computeValue (const juce::File& entry, const juce::String& key) const
{
    const auto isFolder = entry.isDirectory();
    // The browser offers what the import takes: the program's one table of media kinds.
    const auto fileOfKind = [&] (core::MediaKind kind) { return flag (! isFolder && isOfKind (entry, kind)); };

    if (key == "id")               return juce::String (static_cast<juce::uint64> (entry.getFileIdentifier()));
    if (key == "filePath")         return entry.getFullPathName();
    if (key == "fileName")         return entry.getFileName();
    if (key == "isFolder")         return flag (isFolder);
    if (key == "isVideoFile")      return fileOfKind (core::MediaKind::video);
    if (key == "isAudioFile")      return fileOfKind (core::MediaKind::sound);
    if (key == "isLiveFile")       return fileOfKind (core::MediaKind::generator);
    if (key == "isPictureFile")    return fileOfKind (core::MediaKind::picture);
    if (key == "isSequenceFile")   return fileOfKind (core::MediaKind::sequence);
    if (key == "size")             return juce::File::descriptionOfSizeInBytes (entry.getSize());
    if (key == "modificationTime") return juce::String (entry.getLastModificationTime().toMilliseconds());
    if (key == "creationTime")     return juce::String (entry.getCreationTime().toMilliseconds());
    return {};
}

juce::String FilesView::getValue (int row, const juce::String& key)
{
    // Looked up before the range check: refresh empties the cache, so a hit belongs to the current
    // entries. A row out of range is not cached, but the empty value of an unknown key is.
    if (const auto cached = cache.find ({ row, key }); cached != cache.end())
        return cached->second;

    if (! juce::isPositiveAndBelow (row, static_cast<int> (entries.size())))
        return {};

    return cache[{ row, key }] = computeValue (entries[(size_t) row], key);
}

bool FilesView::hasFolderAccess() const
{
    return ! program::Features::getGlobal().isEnabled ("MacAppStoreRestrictions") || accessGranted;
}

void FilesView::requestFolderAccess (bool refreshNow)
{
    if (directoryText.isNotEmpty())
        return;

    accessGranted = true;
    if (refreshNow)
        refresh (true, true);
}

bool FilesView::isApplicationFunction (const juce::String& key)
{
    return key.startsWith ("APP_computerDrives") || key.startsWith ("APP_databaseSeparator")
        || DatabaseView::isApplicationFunction (key);
}

bool FilesView::resolveApplicationFunction (const juce::String& key, juce::StringPairArray& values)
{
    if (key != "APP_computerDrives")
        return DatabaseView::resolveApplicationFunction (key, values);

    values.set (key, computerDrives);
    return true;
}

void FilesView::callListeners()
{
    // A callback may add or remove listeners, which would invalidate iterators into the live list,
    // hence the copy. The second lookup skips a listener removed during this round, whose object
    // may be gone. Calls run from the last added to the first.
    const auto toTell = listeners;

    for (auto it = toTell.rbegin(); it != toTell.rend(); ++it)
        if (std::find (listeners.begin(), listeners.end(), *it) != listeners.end())
            (*it)->filesViewChanged();
}

} // namespace samples
