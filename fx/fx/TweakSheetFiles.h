#pragma once

#include "fx/fx/TweakSheetModel.h"

namespace fx
{

/** Reads a sheet from bytes into the model; false, with the model unchanged, for anything that is
    not a whole valid sheet. */
bool readTweakSheetFromMemory (const void* data, std::size_t size, TweakSheetModel& model);
/** Reads a sheet from bytes and, when it is valid, applies all of it to the target. */
bool loadTweakSheetFromString (const void* data, std::size_t size, Tweakable& target);
/** The same from a file; a file that cannot be read, or that is larger than any sheet, gives
    false. Any thread. */
bool loadTweakSheetFromFile (const juce::File& file, Tweakable& target);
/** Writes the model with the tag into a temporary file beside the target and renames it over the
    target, so a failed save leaves the old file whole. */
bool saveTweakSheetToFile (const juce::File& file, std::uint32_t tag, TweakSheetModel& model);
/** Captures the source into a fresh model and saves that. */
bool saveTweakableToFile (const juce::File& file, std::uint32_t tag, const Tweakable& source);

} // namespace fx
