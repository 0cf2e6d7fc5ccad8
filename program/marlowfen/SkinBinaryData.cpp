/*
 * Answers a skin engine's requests for files from a table of embedded bytes, through a lookup that
 * gives a pointer and a size, or null. Pictures and drawings are decoded from a temporary copy of
 * the bytes, while texts are checked and converted straight from them.
 */
#include "program/marlowfen/SkinBinaryData.h"

#include "base/vice/TextUtilities.h"
#include "maquillage/scripting/SkinFileBytes.h"
#include "maquillage/scripting/SkinUrl.h"

namespace marlowfen_program
{

SkinBinaryData::SkinBinaryData (const marlowfen_engine::EmbeddedFile* table, int count, Lookup lookupFunction,
                                const juce::String& root)
    : SkinSource ({}, 0, true), files (table), fileCount (count), lookup (lookupFunction), rootFileName (root)
{
    // Runs in this body, after the members are set: during the base class's constructor, virtual
    // calls would not reach the overrides here and lookup would have no value yet.
    loadManifest();
}

juce::StringArray SkinBinaryData::getAllFiles()
{
    juce::StringArray paths;

    for (int i = 0; i < fileCount; ++i)
        paths.add (files[i].path);

    return paths;
}

juce::String SkinBinaryData::toStoredPath (const juce::String& path)
{
    return path.replaceCharacter ('/', '\\');
}

juce::MemoryBlock SkinBinaryData::bytesOf (const juce::String& storedPath) const
{
    int size = 0;
    const auto* bytes = lookup (storedPath, size);
    return bytes != nullptr ? juce::MemoryBlock (bytes, (size_t) size) : juce::MemoryBlock();
}

juce::String SkinBinaryData::readText (const juce::String& path)
{
    int size = 0;
    const auto* bytes = lookup (toStoredPath (path), size);

    // A missing file and invalid text look the same to the caller.
    if (bytes == nullptr || ! vice::isStrictlyValidUtf8 (bytes, (size_t) size))
        return {};

    return vice::stringFromUtf8 ((const char*) bytes, (size_t) size);
}

juce::Image SkinBinaryData::loadImage (const juce::String& path)
{
    // The path goes along in the spelling asked for, so the "/" and "\" forms of one picture find
    // the same bytes but are cached separately.
    return maquillage::SkinFileBytes::toImage (path, bytesOf (toStoredPath (path)));
}

std::unique_ptr<juce::Drawable> SkinBinaryData::loadDrawable (const juce::String& path)
{
    // The parameters are split off before the lookup, because the table knows only plain paths.
    const auto url = maquillage::SkinUrl::parse (toStoredPath (path));
    return maquillage::SkinFileBytes::toDrawable (bytesOf (url.path), url, *this, true);
}

std::unique_ptr<juce::InputStream> SkinBinaryData::createInputStream (const juce::String& path)
{
    int size = 0;
    const auto* bytes = lookup (path, size);
    // The false keeps the stream from copying, so the embedded bytes must outlive it.
    return bytes != nullptr ? std::make_unique<juce::MemoryInputStream> (bytes, (size_t) size, false) : nullptr;
}

} // namespace marlowfen_program
