#pragma once

#include <juce_core/juce_core.h>

namespace video
{

/** One file compiled into the program, by its path relative to its folder (backslash separators). */
struct EmbeddedFile
{
    const char* path;
    const unsigned char* bytes;
    int size;
};

/** The built-in shader sources and program scripts, sorted by path. */
extern const EmbeddedFile builtInShaderFiles[];
extern const int builtInShaderFilesCount;

/** The bytes of the built-in file of exactly that name and their size; null and 0 when none. Any thread. */
const unsigned char* getEmbeddedResource (const juce::String& name, int& size);

} // namespace video
