/*
 * Exports packs as one archive and decides how their media are named, converted and copied.
 * exportPack and exportProduct both end in exportPacks, which has a PackFolderWriter fill a
 * temporary folder and then zips it with archiveFolder. The writer calls back into the
 * ImportContext methods here for the name and the copy of each track's media. The target is
 * replaced in the last step only, once the archive is closed.
 */
#include "engine/packs/PackExport.h"

#include "base/vice/ZipWriter.h"
#include "engine/packs/ImportContext.h"
#include "engine/packs/PackCollection.h"
#include "engine/packs/PackFolderWriter.h"
#include "samples/Collection.h"
#include "samples/SamplePack.h"
#include "samples/SampleTrack.h"

namespace marlowfen_engine
{

namespace pack_export
{
/** Characters a cleaned-up media name leaves out. */
constexpr const char* unsafeCharacters = "\"#@,;:<>*^|?\\/";
constexpr int maxNameLength = 128;

// Drops the unsafe characters, then limits the result to 128 characters. An ending of up to 12
// characters, dot included, survives the cut: 140 characters ending in ".wav" become the first 124
// plus ".wav". With a longer ending or no dot the name is simply cut at 128.
juce::String cleanName (const juce::String& name)
{
    auto clean = name.removeCharacters (unsafeCharacters).trim();

    if (clean.length() <= maxNameLength)
        return clean;

    const auto dot = clean.lastIndexOfChar ('.');

    if (dot >= 0 && clean.length() - dot <= 12)
        return clean.substring (0, maxNameLength - (clean.length() - dot)) + clean.substring (dot);

    return clean.substring (0, maxNameLength);
}
} // namespace pack_export

juce::String ImportContext::exportFileName (const samples::SampleTrack& track) const
{
    const juce::File media (track.getFilePath());
    auto name = media.getFileName();

    if (cleanupNames)
    {
        const auto clean = pack_export::cleanName (track.getName());

        // A name made up of unsafe characters or spaces cleans to nothing; the media's own file
        // name then stays.
        if (clean.isNotEmpty())
            name = clean + media.getFileExtension();
    }

    // The new extension has to match what copyMedia writes: "kick.wav" converted to ogg is named
    // "kick.ogg".
    if (isConverted (track))
        name = name.upToLastOccurrenceOf (".", false, false) + "." + convertFormat;

    return name;
}

bool ImportContext::isConverted (const samples::SampleTrack& track) const
{
    return convertFormat.isNotEmpty() && track.getMediaType() == samples::SampleTrack::audio;
}

bool ImportContext::copyMedia (const samples::SampleTrack& track, const juce::File& source, const juce::File& target) const
{
    if (! source.existsAsFile())
        return false;

    // Whatever isn't converted is copied byte for byte, including tracks that aren't audio when a
    // format was chosen.
    if (! isConverted (track))
        return source.copyFileTo (target);

    const auto& convert = collection != nullptr ? collection->getSetup().convertMedia : nullptr;

    if (convert && convert (source, target))
        return true;

    // A conversion that stopped half-way must not reach the archive as if it were the sound.
    target.deleteFile();
    return false;
}

bool PackExport::exportPack (ImportContext& context, const juce::File& target, juce::int64 packId)
{
    return exportPacks (context, target, { packId });
}

bool PackExport::exportProduct (ImportContext& context, const juce::File& target, const juce::String& productId)
{
    auto* database = samples::Collection::getInstance()->getDatabase();

    if (database == nullptr || productId.isEmpty())
        return false;

    juce::Array<juce::int64> ids;

    for (const auto& item : database->getItems (samples::SamplePack::tableName, { { "productId", productId } }))
        ids.add (item->getId());

    // A product id that matches no pack fails here, so no empty archive is written.
    return ! ids.isEmpty() && exportPacks (context, target, ids);
}

bool PackExport::exportPacks (ImportContext& context, const juce::File& target, const juce::Array<juce::int64>& packIds)
{
    // A folder name not yet in use keeps this export apart from the leftovers of another.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("temp_marlowfenExport", {}, false);

    if (! folder.createDirectory().wasOk())
        return false;

    PackFolderWriter writer (folder, context);
    // Zipping starts only after the whole folder was written; the folder is deleted whether or not
    // either step succeeded.
    const auto written = writer.writePacks (packIds) && archiveFolder (target, folder);
    folder.deleteRecursively (false);
    return written;
}

bool PackExport::archiveFolder (const juce::File& target, const juce::File& folder)
{
    if (! target.getParentDirectory().isDirectory() || target.isDirectory())
        return false;

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    vice::ZipWriter writer (temporary.getFile().getFullPathName(), {}, {});
    auto files = folder.findChildFiles (juce::File::findFiles, true, "*");
    // The order in which a folder lists its files depends on the file system; sorting makes the
    // order of entries repeatable.
    files.sort();

    for (const auto& file : files)
    {
        // Links are never followed out of the folder.
        if (file.isSymbolicLink())
            continue;

        // For a file directly in the folder the relative path would be ".", so it gets an empty
        // entry folder instead. "samples/kick.wav" gets "samples".
        const auto inner = file.getParentDirectory().getRelativePathFrom (folder);
        const auto entryFolder = file.getParentDirectory() == folder ? juce::String() : inner.replaceCharacter ('\\', '/');
        writer.addFileInFolder (file, entryFolder, file.hasFileExtension ("json"));
    }

    // The archive must be closed, and so complete, before it takes the target's place. If closing
    // fails the move is skipped and the temporary file goes away with its object.
    return writer.close() && temporary.overwriteTargetFileWithTemporary();
}

} // namespace marlowfen_engine
