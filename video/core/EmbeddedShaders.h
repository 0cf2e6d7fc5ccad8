#pragma once

#include <juce_core/juce_core.h>

#include <functional>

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

/** The built-in pictures (the channel textures user shaders name as "%builtin%/..."), sorted by path. */
extern const EmbeddedFile builtInImageFiles[];
extern const int builtInImageFilesCount;

/** The bytes of the built-in file of exactly that name, shaders first, then pictures; null and 0
    when none. Any thread. */
const unsigned char* getEmbeddedResource (const juce::String& name, int& size);

/** Calls the function for every built-in file: the shaders in their order, then the pictures. */
void forEachEmbeddedResource (const std::function<void (const EmbeddedFile&)>& function);

} // namespace video
