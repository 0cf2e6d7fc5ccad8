#include "video/core/EmbeddedShaders.h"

#include <map>

namespace video
{

const unsigned char* getEmbeddedResource (const juce::String& name, int& size)
{
    static const auto byName = [] {
        // emplace keeps the first of equal names: a shader wins over a picture of the same name.
        std::map<juce::String, const EmbeddedFile*> map;
        forEachEmbeddedResource ([&map] (const EmbeddedFile& file) { map.emplace (file.path, &file); });
        return map;
    }();
    const auto found = byName.find (name);
    size = found != byName.end() ? found->second->size : 0;
    return found != byName.end() ? found->second->bytes : nullptr;
}

void forEachEmbeddedResource (const std::function<void (const EmbeddedFile&)>& function)
{
    for (int i = 0; i < builtInShaderFilesCount; ++i)
        function (builtInShaderFiles[i]);
    for (int i = 0; i < builtInImageFilesCount; ++i)
        function (builtInImageFiles[i]);
}

} // namespace video
