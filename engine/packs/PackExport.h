#pragma once

#include <juce_core/juce_core.h>

namespace marlowfen_engine
{

class ImportContext;

/** Writes packs of the library into one pack archive: the pack folder is assembled in a temporary
    folder and zipped into a new file beside the target, which then replaces the target. An archive
    already at the target is never opened or updated: a failed export leaves it as it was.
    On the export's thread. */
struct PackExport
{
    /** The pack with that id. */
    static bool exportPack (ImportContext& context, const juce::File& target, juce::int64 packId);
    /** Every pack with that product id, in one archive. */
    static bool exportProduct (ImportContext& context, const juce::File& target, const juce::String& productId);
    static bool exportPacks (ImportContext& context, const juce::File& target, const juce::Array<juce::int64>& packIds);

    /** Zips every file below the folder under its relative path ("/" between folders, no leading
        one): description files compressed, media stored. True when the target now holds the new
        archive. */
    static bool archiveFolder (const juce::File& target, const juce::File& folder);
};

} // namespace marlowfen_engine
