// Pack archives into the library (a member of ImportContext).

#include "engine/packs/ImportContext.h"

#include "base/vice/ZipReader.h"
#include "engine/packs/PackArchiveCheck.h"
#include "samples/LibraryEnvironment.h"
#include "services/notices/UserNotices.h"

#include <functional>

namespace marlowfen_engine
{

namespace pack_archive_import
{
/** Names with control characters, absolute names (a root or a drive) and names with an empty part
    ("a//b") are refused here; a folder's entry ends with its separator. The reader itself refuses
    "..", links, invalid UTF-8 and anything that would land outside its folder. */
bool isRefusedName (const juce::String& name)
{
    if (name.startsWithChar ('/') || name.startsWithChar ('\\') || (name.length() >= 2 && name[1] == ':'))
        return true;

    if (name.replaceCharacter ('\\', '/').contains ("//"))
        return true;

    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < 0x20 || *p == 0x7f)
            return true;

    return false;
}

/** Room left on the volume beyond what the archive unpacks to, for the library's own rows. */
constexpr juce::int64 spareBytes = 16 * 1024 * 1024;

enum class Extraction { whole, refused, stopped };

/** Every entry of the archive into the folder, or a refusal at the first one that cannot be
    written (a refused name, a failed write, a full disk). */
Extraction extractAll (const juce::File& archive, const juce::String& password, juce::int64 totalBytes,
                       const juce::File& folder, const std::function<bool()>& shouldStop)
{
    vice::ZipReader reader (archive.getFullPathName(), password);
    reader.setDestinationFolder (folder);
    reader.setMaximumTotalSize (totalBytes);
    const auto entries = reader.getNumEntries();
    juce::String entryName;
    juce::File extracted;

    for (int i = 0; i < entries; ++i)
    {
        if (shouldStop())
            return Extraction::stopped;

        if (! reader.getCurrentEntryName (entryName) || isRefusedName (entryName) || ! reader.extractNextEntry (extracted))
            return Extraction::refused;
    }

    return shouldStop() ? Extraction::stopped : Extraction::whole;
}

void tellRefused (const juce::File& archive, const juce::String& why)
{
    notices::UserNotices::getInstance().post ({ archive.getFileName(), why });
}
} // namespace pack_archive_import

bool ImportContext::unarchive (const juce::File& archive)
{
    using namespace pack_archive_import;
    setImportState (juce::translate ("Unarchiving ") + archive.getFileNameWithoutExtension());

    const auto samplesFolder = samples::getSamplesFolder();
    const auto name = archive.getFileNameWithoutExtension();

    // An archive inside a pack is one of its files: unpacking it too would write beside (or, named
    // like another pack, over) folders this import did not make.
    if (unarchiving)
    {
        skipped.add (archive.getFullPathName());
        return false;
    }

    if (! isPlainFileName (name) || name.startsWithChar ('_'))
    {
        tellRefused (archive, juce::translate ("The pack's name cannot be a folder of the library."));
        return false;
    }

    const auto check = PackArchiveCheck::inspect (archive);

    if (! check.isAcceptable())
    {
        tellRefused (archive, juce::translate ("The file is no pack archive, or holds more than a pack may."));
        return false;
    }

    if (samplesFolder.getBytesFreeOnVolume() < check.totalBytes + spareBytes)
    {
        tellRefused (archive, juce::translate ("There is not enough free space on the disk to install the pack."));
        return false;
    }

    // Unpacked whole into a hidden folder beside its place, then moved in under a name no folder
    // has yet: a refused entry, a full disk or a stop leaves nothing, and no other pack's folder is
    // ever written into.
    const auto staging = samplesFolder.getNonexistentChildFile ("." + name + ".unpacking", {}, false);

    if (! staging.createDirectory().wasOk() || ! staging.isAChildOf (samplesFolder))
    {
        tellRefused (archive, juce::translate ("The library's folder cannot be written to."));
        return false;
    }

    const auto extraction = extractAll (archive, archivePassword, check.totalBytes, staging, [this] { return shouldStop(); });
    const auto destination = samplesFolder.getNonexistentChildFile (name, {}, true);

    if (extraction != Extraction::whole || ! staging.moveFileTo (destination))
    {
        staging.deleteRecursively (false);

        if (extraction != Extraction::stopped)
            tellRefused (archive, juce::translate ("The pack could not be unpacked whole (a damaged archive, a refused file or a full disk)."));

        return false;
    }

    if (! importUnpackedFolder (archive, destination))
    {
        destination.deleteRecursively (false);
        return false;
    }

    // The archive is kept until the pack it holds is whole in the library.
    if (deleteArchiveAfterImport)
        archive.deleteFile();

    return true;
}

bool ImportContext::importUnpackedFolder (const juce::File& archive, const juce::File& folder)
{
    // The pack's rows name files of the folder, which a stop or a failure deletes: they are kept
    // only all together, and a pack that was in the library before keeps its earlier rows until
    // then (a re-import replaces its sessions of the same size).
    if (! beginWholeRows())
    {
        pack_archive_import::tellRefused (archive, juce::translate ("The library cannot be written to."));
        return false;
    }

    const auto mark = markProgress();
    skipPaths.add (folder.getChildFile ("artworks").getFullPathName());
    skipPaths.add (folder.getChildFile (archive.getFileName()).getChildFile ("artworks").getFullPathName());
    unarchiving = true;
    const auto walked = importDirectory (folder) && ! shouldStop();
    unarchiving = false;

    if (walked && endWholeRows (true))
        return true;

    if (walked)
        pack_archive_import::tellRefused (archive, juce::translate ("The library could not store the pack."));
    else
        endWholeRows (false);

    // Ids of rows rolled back may be given to the next rows inserted: nothing may load or place them.
    forgetProgressSince (mark);
    return false;
}

} // namespace marlowfen_engine
