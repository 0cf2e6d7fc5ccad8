#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace samples
{
class SamplePack;
class SampleSession;
class SampleTrack;
}

namespace marlowfen_engine
{

class ImportContext;

/** Writes packs of the library as a pack folder: a description file per pack, a session file per
    session, the media files and their track descriptions in "samples" and the artwork in "artworks".
    Several packs written into one folder never overwrite each other's files. On the export's thread. */
class PackFolderWriter
{
public:
    PackFolderWriter (const juce::File& folder, ImportContext& context);

    /** False when a pack row is missing or a description could not be written. */
    bool writePacks (const juce::Array<juce::int64>& packIds);

    /** The track's description as an object, with its exported media name; "user" false when the
        pack is not the user's. */
    static juce::var describeTrack (const samples::SampleTrack& track, const juce::String& exportedName, bool userPack);

    /** A name no file of the folder has: the name, or its stem followed by " (2)", " (3)"... */
    static juce::File freeFileIn (const juce::File& folder, const juce::String& name);

private:
    bool writePack (juce::int64 packId);
    juce::var describeSession (const samples::SampleSession& session, bool userPack);
    juce::var describePad (juce::int64 padItemId, bool userPack);
    /** The exported media name of the track, its media, description and artwork written once. */
    juce::String exportTrack (juce::int64 trackId, bool userPack);

    juce::File folder, samplesFolder, artworksFolder;
    ImportContext& context;
    /** The exported name of each track written so far, by track id. */
    std::map<juce::int64, juce::String> exportedTracks;
    juce::StringArray sampleNames;
    bool failed = false;
};

} // namespace marlowfen_engine
