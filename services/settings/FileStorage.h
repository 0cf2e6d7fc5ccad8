#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

/** The file operations of the settings file: reading with a size limit, and replacing a file so
    that a crash or a full disk at any moment leaves either the old or the new contents. Any thread. */
namespace settings::file_storage
{

/** The file the path names once every symbolic link is followed; a link's target need not exist.
    The path itself when it is no link; an empty file object when the links loop or cannot be read. */
juce::File resolveLinks (const juce::File& path);

enum class ReadResult { read, missing, tooLarge, failed };

/** Reads the whole file into data when it holds at most maxSize bytes. */
ReadResult readAtMost (const juce::File& file, juce::int64 maxSize, juce::MemoryBlock& data);

/** The permission bits of an existing file; otherwise the fallback. */
mode_t getMode (const juce::File& file, mode_t fallback);

/** Writes the bytes to a temporary file beside the file, flushes it, renames it over the file and
    flushes the folder. The file keeps its permission bits; a new one gets newFileMode. A link is
    replaced, not followed: resolve links first. False when any step failed, the old file then
    being left as it was. */
bool replaceContents (const juce::File& file, const void* data, std::size_t size, mode_t newFileMode = 0600);

} // namespace settings::file_storage
