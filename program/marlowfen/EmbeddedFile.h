#pragma once

#include <juce_core/juce_core.h>

namespace marlowfen_engine
{

/** One file compiled into the program, by its path relative to its folder (backslash separators). */
struct EmbeddedFile
{
    const char* path;
    const unsigned char* bytes;
    int size;
};

/** The built-in skin's files, sorted by path. */
extern const EmbeddedFile builtInSkinFiles[];
extern const int builtInSkinFilesCount;

/** The bytes of the skin file with exactly that path (no case folding, no separator conversion),
    and their size; null and 0 when there is none. Any thread. */
const unsigned char* getBinarySkinResource (const juce::String& path, int& size);

} // namespace marlowfen_engine
