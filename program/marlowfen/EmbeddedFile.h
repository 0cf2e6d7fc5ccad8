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

/** The program's other built-in files (icons, language headers...), sorted by path. */
extern const EmbeddedFile programResources[];
extern const int programResourcesCount;

/** The About window's texts, sorted by path. */
extern const EmbeddedFile aboutTexts[];
extern const int aboutTextsCount;

/** The bytes of the file of the table with exactly that path, compared whole (no hash stands in for
    it, no case folding, no separator conversion), and their size; null and 0 when there is none.
    Any thread. */
const unsigned char* findEmbeddedFile (const EmbeddedFile* table, int count, const juce::String& path, int& size);

/** findEmbeddedFile over the built-in skin. */
const unsigned char* getBinarySkinResource (const juce::String& path, int& size);
/** findEmbeddedFile over the program's other built-in files. */
const unsigned char* getNamedResource (const juce::String& name, int& size);
/** findEmbeddedFile over the About texts. */
const unsigned char* getAboutText (const juce::String& name, int& size);

} // namespace marlowfen_engine
