#include "program/marlowfen/EmbeddedFile.h"

#include <algorithm>
#include <cstring>

namespace marlowfen_engine
{

const unsigned char* getBinarySkinResource (const juce::String& path, int& size)
{
    // The whole path is compared, so no two paths can be taken for each other.
    const auto* end = builtInSkinFiles + builtInSkinFilesCount;
    const auto* found = std::lower_bound (builtInSkinFiles, end, path.toRawUTF8(), [] (const EmbeddedFile& file, const char* wanted)
                                          { return std::strcmp (file.path, wanted) < 0; });

    if (found == end || std::strcmp (found->path, path.toRawUTF8()) != 0)
    {
        size = 0;
        return nullptr;
    }

    size = found->size;
    return found->bytes;
}

} // namespace marlowfen_engine
