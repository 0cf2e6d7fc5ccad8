#include "video/core/EmbeddedShaders.h"

#include <map>

namespace video
{

const unsigned char* getEmbeddedResource (const juce::String& name, int& size)
{
    static const auto byName = [] {
        std::map<juce::String, const EmbeddedFile*> map;
        for (int i = 0; i < builtInShaderFilesCount; ++i)
            map.emplace (builtInShaderFiles[i].path, &builtInShaderFiles[i]);
        return map;
    }();
    const auto found = byName.find (name);
    size = found != byName.end() ? found->second->size : 0;
    return found != byName.end() ? found->second->bytes : nullptr;
}

} // namespace video
