/*
 * Moves whole tweak sheets between files or bytes and a Tweakable, leaving the byte format to
 * TweakSheetModel. Loading runs from file to bytes to model to target, and a failed step ends it
 * with false before the target is touched. Saving runs the other way.
 */
#include "fx/fx/TweakSheetFiles.h"

namespace fx
{

namespace tweak_sheet_files
{
/** Far beyond any sheet (a record per value of a few hundred tweaks); a file larger than this is
    not read into memory. */
constexpr juce::int64 largestSheetBytes = 4 * 1024 * 1024;
} // namespace tweak_sheet_files

bool readTweakSheetFromMemory (const void* data, std::size_t size, TweakSheetModel& model)
{
    return model.read (data, size);
}

bool loadTweakSheetFromString (const void* data, std::size_t size, Tweakable& target)
{
    // The result speaks for the sheet alone: applyTo gives true even when the target knows none of
    // the names.
    TweakSheetModel model;
    return model.read (data, size) && model.applyTo (target);
}

bool loadTweakSheetFromFile (const juce::File& file, Tweakable& target)
{
    // Asked before loading, so an oversized file costs no memory; 52,428 records still fit.
    if (! file.existsAsFile() || file.getSize() > tweak_sheet_files::largestSheetBytes)
        return false;
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return false;
    return loadTweakSheetFromString (bytes.getData(), bytes.getSize(), target);
}

bool saveTweakSheetToFile (const juce::File& file, std::uint32_t tag, TweakSheetModel& model)
{
    if (! file.getParentDirectory().isDirectory())
        return false;
    // The caller's model keeps this tag, even when the save fails.
    model.setUserTag (tag);
    const auto bytes = model.write();
    juce::TemporaryFile temporary (file);
    return temporary.getFile().replaceWithData (bytes.getData(), bytes.getSize()) && temporary.overwriteTargetFileWithTemporary();
}

bool saveTweakableToFile (const juce::File& file, std::uint32_t tag, const Tweakable& source)
{
    TweakSheetModel model;
    model.capture (source);
    return saveTweakSheetToFile (file, tag, model);
}

} // namespace fx
