/*
 * Looks up compiled-in files by binary search in sorted tables; the three named getters differ
 * only in the table they pass to findEmbeddedFile().
 */
#include "program/marlowfen/EmbeddedFile.h"

#include <algorithm>
#include <cstring>

namespace marlowfen_engine
{

const unsigned char* findEmbeddedFile (const EmbeddedFile* table, int count, const juce::String& path, int& size)
{
    // The whole path is compared, so no two paths can be taken for each other.
    const auto* end = table + count;
    // The table must be in strcmp order, where "B" comes before "a"; in another order the search
    // could miss existing entries.
    const auto* found = std::lower_bound (table, end, path.toRawUTF8(), [] (const EmbeddedFile& file, const char* wanted)
                                          { return std::strcmp (file.path, wanted) < 0; });

    // lower_bound gives the first path not less than the wanted one: looking for "b" among "a" and
    // "c" lands on "c", which this comparison rejects.
    if (found == end || std::strcmp (found->path, path.toRawUTF8()) != 0)
    {
        size = 0;
        return nullptr;
    }

    size = found->size;
    return found->bytes;
}

const unsigned char* getBinarySkinResource (const juce::String& path, int& size)
{
    return findEmbeddedFile (builtInSkinFiles, builtInSkinFilesCount, path, size);
}

const unsigned char* getNamedResource (const juce::String& name, int& size)
{
    return findEmbeddedFile (programResources, programResourcesCount, name, size);
}

const unsigned char* getAboutText (const juce::String& name, int& size)
{
    return findEmbeddedFile (aboutTexts, aboutTextsCount, name, size);
}

} // namespace marlowfen_engine
