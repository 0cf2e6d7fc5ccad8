// The import's rules for files, folders and media files (members of ImportContext).

#include "engine/packs/ImportContext.h"

#include "engine/packs/MediaFilters.h"
#include "engine/packs/PackJson.h"
#include "samples/Collection.h"
#include "samples/LibraryEnvironment.h"
#include "samples/SampleTrack.h"
#include "services/notices/UserNotices.h"

#include <optional>

#include <sys/stat.h>

namespace marlowfen_engine
{

namespace file_import
{
/** Source of tracks the performer imported. */
constexpr int importedSource = 3;
constexpr int userType = 1;
/** Source of tracks read from track description files. */
constexpr int trackDescriptionSource = 4;

/** A folder's files and subfolders, each sorted; links followed. */
struct Listing
{
    juce::Array<juce::File> files, folders;
};

/** One pass over the folder: every entry is looked at once, however many kinds the import asks for. */
Listing listFolder (const juce::File& folder)
{
    Listing listing;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        (entry.isDirectory() ? listing.folders : listing.files).add (entry.getFile());

    listing.files.sort();
    listing.folders.sort();
    return listing;
}

/** The device and inode the folder's path leads to, links followed; nothing when it cannot be
    reached. One stat, where resolving the real path would read every step of a deep path again at
    every level (an archive of a thousand nested folders took minutes). */
std::optional<std::pair<juce::uint64, juce::uint64>> identityOf (const juce::File& folder)
{
    struct stat info;

    if (::stat (folder.getFullPathName().toRawUTF8(), &info) != 0)
        return std::nullopt;

    return std::make_pair ((juce::uint64) info.st_dev, (juce::uint64) info.st_ino);
}
} // namespace file_import

bool ImportContext::isSkipped (const juce::File& file) const
{
    return skipPaths.contains (file.getFullPathName());
}

void ImportContext::noteImported (const juce::String& path)
{
    if (importedPaths.insert (path).second)
        imported.add (path);
}

juce::String ImportContext::storedPathOf (const juce::File& file) const
{
    return relativeToDefaultFolder ? samples::SampleTrack::makeStoredFilePath (file) : file.getFullPathName();
}

bool ImportContext::importFile (const juce::File& file)
{
    const auto path = file.getFullPathName();

    if (isSkipped (file))
        return false;

    if (MediaFilters::isJson (file))
        return importDescriptionFile (file);

    if (MediaFilters::isPackArchive (file) && file.existsAsFile())
        return unarchive (file);

    if (wasImported (path))
        return false;

    if (! MediaFilters::isMedia (file, videoProduct))
    {
        skipped.add (path);
        return false;
    }

    return importMedia (file) >= 0;
}

bool ImportContext::importDescriptionFile (const juce::File& file)
{
    const auto object = PackJson::readFile (file);

    if (! object.has_value() || ! PackJson::isObject (*object))
    {
        skipped.add (file.getFullPathName());
        return false;
    }

    // A session file is read through the pack description that names it.
    if (PackJson::has (*object, "grids"))
        return true;

    if (PackJson::has (*object, "attack"))
        return importTrackDescription (*object, file, file_import::trackDescriptionSource) >= 0;

    return importPackDescription (*object, file) >= 0;
}

bool ImportContext::importDirectory (const juce::File& folder)
{
    if (isSkipped (folder) || shouldStop())
        return false;

    const auto identity = file_import::identityOf (folder);

    // A link back up the tree would otherwise be walked for ever.
    if (! identity.has_value() || ! walkedFolders.insert (*identity).second)
        return false;

    return importDirectoryEntries (folder);
}

bool ImportContext::importDirectoryEntries (const juce::File& folder)
{
    const auto listing = file_import::listFolder (folder);
    bool any = false;

    for (const auto& file : listing.files)
        if (file.getFileName().matchesWildcard ("*.json", ! juce::File::areFileNamesCaseSensitive()))
            any = importFile (file) || any;

    if (installDefaults)
        for (const auto* name : { "default.zvkl", "default.zvkv", "default.json" })
            if (folder.getChildFile (name).existsAsFile())
                any = importFile (folder.getChildFile (name)) || any;

    for (const auto& file : listing.files)
    {
        if (shouldStop())
            return any;

        any = importFile (file) || any;
    }

    for (const auto& subfolder : listing.folders)
        any = importDirectory (subfolder) || any;

    return any;
}

juce::int64 ImportContext::importMedia (const juce::File& file)
{
    if (shouldStop())
        return -1;

    setImportState (juce::translate ("Importing ") + file.getFileNameWithoutExtension());
    auto* database = library();

    if (database == nullptr)
        return -1;

    const auto storedPath = storedPathOf (file);
    const auto existing = database->findId (samples::SampleTrack::tableName, { { "filePath", storedPath } });

    if (existing >= 0)
    {
        skipped.add (file.getFullPathName());
        trackId = existing;
        return existing;
    }

    return insertTrack (file, storedPath);
}

void ImportContext::refuse (const juce::File& file, const juce::String& why)
{
    skipped.add (file.getFullPathName());
    notices::UserNotices::getInstance().post ({ file.getFileName(), juce::translate ("Not imported: ") + why });
}

juce::int64 ImportContext::insertTrack (const juce::File& file, const juce::String& storedPath)
{
    juce::NamedValueSet row { { "name", file.getFileNameWithoutExtension() }, { "filePath", storedPath },
                              { "typeId", file_import::userType }, { "isUser", 1 },
                              { "sampleSourceId", file_import::importedSource } };

    // Decoding runs before the library is locked, so that other readers of it never wait for it.
    ImportAnalyser analyser (file, analysis);

    if (! analyser.analyse())
    {
        // A file nothing can be played from would only sit on a pad that stays empty.
        refuse (file, analyser.getProbe().problem.isNotEmpty() ? analyser.getProbe().problem
                                                                : juce::translate ("Nothing in the file can be played"));
        return -1;
    }

    {
        const auto limit = getLengthLimitMs();

        if (limit > 0 && analyser.getDuration() > limit / 1000.0 && ! modifierHeld)
        {
            tooLong.add (file.getFullPathName());
            return -1;
        }

        addAnalysis (analyser, storedPath, row);
    }

    const auto id = writeTrackRow (storedPath, row);

    if (id >= 0)
    {
        noteImported (file.getFullPathName());
        trackId = id;
    }

    return id;
}

void ImportContext::addAnalysis (const ImportAnalyser& analyser, const juce::String& storedPath, juce::NamedValueSet& row)
{
    row.set ("duration", analyser.getDuration());
    row.set ("bpm", analyser.getBpm());
    row.set ("beats", analyser.getBeats());
    row.set ("mediaTypeId", analyser.getKind());
    row.set ("isSilent", analyser.isSilent());

    const auto kind = analyser.getKind();

    if (kind < ImportAnalyser::video || kind > ImportAnalyser::generator)
        return;

    const auto artworkId = writeArtwork (storedPath, [&] { return createArtworkFromPicture (analyser.getPicture(), storedPath, replaceExisting); });

    if (artworkId.isEmpty())
        return;

    row.set ("artworkId", artworkId);

    if (videoProduct)
    {
        row.set ("videoWidth", analyser.getWidth());
        row.set ("videoHeight", analyser.getHeight());
    }
}

juce::int64 ImportContext::writeTrackRow (const juce::String& storedPath, juce::NamedValueSet& row)
{
    auto* database = library();

    if (database == nullptr || ! beginRows())
        return -1;

    // Another import may have entered the same file while this one was decoding it.
    auto id = database->findId (samples::SampleTrack::tableName, { { "filePath", storedPath } });

    if (id < 0)
        id = database->insertOrFail (samples::SampleTrack::tableName, row);

    commitRowsWhenDue();
    return id;
}

} // namespace marlowfen_engine
