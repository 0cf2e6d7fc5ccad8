/*
 * Turns library rows into the files of a pack folder. writePacks makes the subfolders and runs
 * writePack for each id, which goes down from sessions to grids to pads; each pad has its tracks
 * exported on the way. The names gathered in sampleNames end up in the pack's description, so that
 * file is written after its sessions. exportedTracks lasts for the whole writer, while sampleNames
 * starts empty for each pack. A session or track description that can't be written sets failed
 * without stopping the work, and writePacks reports it at the end.
 */
#include "engine/packs/PackFolderWriter.h"

#include "engine/packs/ImportContext.h"
#include "engine/packs/PackJson.h"
#include "samples/Collection.h"
#include "samples/LibraryEnvironment.h"
#include "samples/SampleGrid.h"
#include "samples/SamplePack.h"
#include "samples/SamplePackColumn.h"
#include "samples/SamplePad.h"
#include "samples/SampleSession.h"
#include "samples/SampleTrack.h"

namespace marlowfen_engine
{

namespace pack_folder_writer
{
// The var shares ownership of the new object, so callers can go on adding properties through
// getDynamicObject, which is never null for this result. A property set later under an existing
// name replaces the value copied here.
juce::var objectOf (const juce::NamedValueSet& values)
{
    auto* object = new juce::DynamicObject();

    for (const auto& value : values)
        object->setProperty (value.name, value.value);

    return juce::var (object);
}

// Writes UTF-8 without a byte order mark and with "\n" line ends on every platform.
bool writeJson (const juce::File& file, const juce::var& value)
{
    return file.replaceWithText (PackJson::toText (value), false, false, "\n");
}

// Needs an open database for as long as the writer works, since the pointer is dereferenced
// directly.
samples::Database& library()
{
    return *samples::Collection::getInstance()->getDatabase();
}
} // namespace pack_folder_writer

// Only works out the paths; writePacks creates the subfolders. The context is held by reference
// and has to outlive the writer.
PackFolderWriter::PackFolderWriter (const juce::File& f, ImportContext& c)
    : folder (f), samplesFolder (f.getChildFile ("samples")), artworksFolder (f.getChildFile ("artworks")), context (c)
{
}

// Looks at the disk on each try, so the caller must create the file before asking for the next
// name. With "4x4.json" and "4x4 (2).json" present, the answer is "4x4 (3).json".
juce::File PackFolderWriter::freeFileIn (const juce::File& where, const juce::String& name)
{
    auto file = where.getChildFile (name);

    for (int i = 2; file.exists(); ++i)
        file = where.getChildFile (juce::File (name).getFileNameWithoutExtension() + " (" + juce::String (i) + ")"
                                   + juce::File (name).getFileExtension());

    return file;
}

bool PackFolderWriter::writePacks (const juce::Array<juce::int64>& packIds)
{
    if (! samplesFolder.createDirectory().wasOk() || ! artworksFolder.createDirectory().wasOk())
        return false;

    for (const auto id : packIds)
        if (! writePack (id))
            return false;

    // Reached when every pack description was written; failed still tells of a session or track
    // description that was not.
    return ! failed;
}

bool PackFolderWriter::writePack (juce::int64 packId)
{
    using namespace pack_folder_writer;
    auto item = library().getSamplePack (packId);

    if (item == nullptr)
        return false;

    const samples::SamplePack pack (item);
    auto description = objectOf (pack.getLegacyValues());
    juce::Array<juce::var> sessions;
    // The list belongs to one pack, so names from the pack before must not leak into this one.
    sampleNames.clear();

    for (const auto& sessionItem : library().getSampleSessionsOfPack (packId))
    {
        const samples::SampleSession session (sessionItem);
        const auto object = describeSession (session, pack.isUser());
        // Sessions are named by their size, columns first: 8 columns and 4 rows give "8x4.json". A
        // second session of that size, in this pack or another, gets "8x4 (2).json".
        const auto file = freeFileIn (folder, juce::String ((int) session.getColumnCount()) + "x"
                                                  + juce::String ((int) session.getRowCount()) + ".json");
        // The write stands before the || so that it still runs after an earlier failure; the other
        // way round, one failure would skip all later files.
        failed = ! writeJson (file, object) || failed;
        sessions.add (file.getFileName());
    }

    juce::Array<juce::var> names;

    for (const auto& name : sampleNames)
        names.add (name);

    description.getDynamicObject()->setProperty ("samples", names);
    description.getDynamicObject()->setProperty ("sessions", sessions);

    auto fileName = juce::File::createLegalFileName (pack.getBaseName()).trim();

    // A base name that leaves no usable file name falls back to "Pack", which freeFileIn numbers
    // if it is taken.
    if (! ImportContext::isPlainFileName (fileName + ".json"))
        fileName = "Pack";

    return writeJson (freeFileIn (folder, fileName + ".json"), description);
}

// Takes the session's own values and adds its columns as "tracks" and its grids as "grids", each
// grid holding its pads. Exporting the tracks of those pads happens as a side effect.
juce::var PackFolderWriter::describeSession (const samples::SampleSession& session, bool userPack)
{
    using namespace pack_folder_writer;
    auto object = objectOf (session.getLegacyValues());
    juce::Array<juce::var> columns, grids;

    for (const auto& columnItem : library().getSamplePackColumnsOfSession (session.getId()))
        columns.add (objectOf (samples::SamplePackColumn (columnItem).getLegacyValues()));

    for (const auto& gridItem : library().getSampleGridsOfSession (session.getId()))
    {
        const samples::SampleGrid grid (gridItem);
        auto gridObject = objectOf (grid.getLegacyValues());
        juce::Array<juce::var> pads;

        for (const auto& padItem : library().getSamplePadsOfGrid (grid.getId()))
        {
            const auto pad = describePad (padItem->getId(), userPack);

            // A pad whose row or sample track can't be exported comes back as a void var and is
            // left out of the grid.
            if (pad.isObject())
                pads.add (pad);
        }

        gridObject.getDynamicObject()->setProperty ("pads", pads);
        grids.add (gridObject);
    }

    object.getDynamicObject()->setProperty ("tracks", columns);
    object.getDynamicObject()->setProperty ("grids", grids);
    return object;
}

juce::var PackFolderWriter::describePad (juce::int64 padItemId, bool userPack)
{
    using namespace pack_folder_writer;
    auto item = library().getSamplePad (padItemId);

    if (item == nullptr)
        return {};

    const samples::SamplePad pad (item);
    const auto name = exportTrack (pad.getSampleTrackId(), userPack);

    if (name.isEmpty())
        return {};

    auto object = objectOf (pad.getLegacyValues());
    object.getDynamicObject()->setProperty ("sampleName", name);

    // A negative id means the pad has no substitute. A substitute that can't be exported only
    // drops this property; the pad itself stays.
    if (pad.getAudioSubstituteSampleTrackId() >= 0)
    {
        const auto substitute = exportTrack (pad.getAudioSubstituteSampleTrackId(), userPack);

        if (substitute.isNotEmpty())
            object.getDynamicObject()->setProperty ("sampleAudioSubstituteName", substitute);
    }

    return object;
}

// Returns an empty string when the track has no row or its name isn't a plain file name, and
// nothing is written then.
juce::String PackFolderWriter::exportTrack (juce::int64 trackId, bool userPack)
{
    using namespace pack_folder_writer;

    // The track's files were already written, perhaps for an earlier pack. Only this pack's list
    // still needs the name.
    if (const auto known = exportedTracks.find (trackId); known != exportedTracks.end())
    {
        sampleNames.addIfNotAlreadyThere (known->second);
        return known->second;
    }

    auto item = library().getSampleTrack (trackId);

    if (item == nullptr)
        return {};

    const samples::SampleTrack track (item);
    const auto name = context.exportFileName (track);

    if (! ImportContext::isPlainFileName (name))
        return {};

    // Two tracks may share a file name (from different folders): the second gets its own.
    auto media = samplesFolder.getChildFile (name);
    auto describing = [this] (const juce::File& m) { return samplesFolder.getChildFile (m.getFileNameWithoutExtension() + ".json"); };

    // Both the media and its description must be free, because the description drops the
    // extension. After "kick.wav" with "kick.json", a different track's "kick.ogg" becomes "kick
    // (2).ogg" with "kick (2).json".
    for (int i = 2; media.exists() || describing (media).exists(); ++i)
        media = samplesFolder.getChildFile (juce::File (name).getFileNameWithoutExtension() + " (" + juce::String (i) + ")"
                                            + juce::File (name).getFileExtension());

    const auto exportedName = media.getFileName();
    // The result isn't looked at: a track whose media is missing or fails to convert still gets
    // its description and its place in the list.
    context.copyMedia (track, juce::File (track.getFilePath()), media);

    for (const bool thumbnail : { false, true })
    {
        const juce::File artwork (track.getArtworkFile (thumbnail));

        // Artwork keeps its own file name, so tracks that share an artwork also share its one file
        // in the folder.
        if (track.getArtworkId().isNotEmpty() && artwork.existsAsFile())
            artwork.copyFileTo (artworksFolder.getChildFile (artwork.getFileName()));
    }

    failed = ! writeJson (describing (media), describeTrack (track, exportedName, userPack)) || failed;
    // Recorded only now that the name is final; later pads and packs using the track find it here.
    exportedTracks[trackId] = exportedName;
    sampleNames.addIfNotAlreadyThere (exportedName);
    return exportedName;
}

juce::var PackFolderWriter::describeTrack (const samples::SampleTrack& track, const juce::String& exportedName, bool userPack)
{
    auto object = pack_folder_writer::objectOf (track.toExportValues());
    object.getDynamicObject()->setProperty ("name", exportedName);

    // Set only for packs that aren't the user's; otherwise the value from toExportValues stands as
    // it is.
    if (! userPack)
        object.getDynamicObject()->setProperty ("user", false);

    return object;
}

} // namespace marlowfen_engine
