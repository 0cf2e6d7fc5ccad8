/*
 * Serves a skin from named resources built into the program: each read fetches a resource's bytes
 * and SkinFileBytes converts them to text, image or drawing.
 */
#include "maquillage/scripting/SkinSourceBinaryData.h"

#include "maquillage/scripting/SkinFileBytes.h"
#include "maquillage/scripting/SkinUrl.h"
#include "maquillage/widgets/NamedResources.h"

namespace maquillage
{

SkinSourceBinaryData::SkinSourceBinaryData (const juce::String& root) : SkinSource (root, -1, true)
{
    // No skin is selected yet, so this fills the skin list but sets no arguments.
    loadManifest();
}

juce::MemoryBlock SkinSourceBinaryData::resourceBytes (const juce::String& path)
{
    int size = 0;
    // Resource names use backslashes. An unknown name gives an empty block rather than an error.
    const auto* data = getNamedResource (path.replaceCharacter ('/', '\\'), size);
    return data != nullptr ? juce::MemoryBlock (data, static_cast<size_t> (size)) : juce::MemoryBlock();
}

juce::String SkinSourceBinaryData::readText (const juce::String& path)
{
    return SkinFileBytes::toText (resourceBytes (path));
}

juce::Image SkinSourceBinaryData::loadImage (const juce::String& path)
{
    return SkinFileBytes::toImage ("built-in:" + path, resourceBytes (path));
}

std::unique_ptr<juce::Drawable> SkinSourceBinaryData::loadDrawable (const juce::String& path)
{
    const auto url = SkinUrl::parse (path);
    return SkinFileBytes::toDrawable (resourceBytes (url.path), url, *this, path.endsWith ("xml"));
}

} // namespace maquillage
