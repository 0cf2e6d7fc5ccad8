#include "program/marlowfen/SkinBinaryData.h"

#include "base/vice/TextUtilities.h"

namespace marlowfen_program
{

SkinBinaryData::SkinBinaryData (const marlowfen_engine::EmbeddedFile* table, int count, Lookup lookupFunction,
                                const juce::String& root)
    : files (table), fileCount (count), lookup (lookupFunction), rootFileName (root)
{
}

juce::StringArray SkinBinaryData::listFiles() const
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

juce::String SkinBinaryData::textOf (const juce::String& storedPath) const
{
    int size = 0;
    const auto* bytes = lookup (storedPath, size);

    if (bytes == nullptr || ! vice::isStrictlyValidUtf8 (bytes, (size_t) size))
        return {};

    return vice::stringFromUtf8 ((const char*) bytes, (size_t) size);
}

juce::String SkinBinaryData::readText (const juce::String& path) const
{
    return textOf (toStoredPath (path));
}

juce::Image SkinBinaryData::readImage (const juce::String& path) const
{
    const auto key = path.hashCode64();
    auto image = juce::ImageCache::getFromHashCode (key);

    if (image.isValid())
        return image;

    int size = 0;
    const auto* bytes = lookup (toStoredPath (path), size);

    if (bytes == nullptr)
        return {};

    image = juce::ImageFileFormat::loadFrom (bytes, (size_t) size);
    juce::ImageCache::addImageToCache (image, key);
    return image;
}

std::unique_ptr<juce::Drawable> SkinBinaryData::readDrawable (const juce::String& path) const
{
    const auto converted = toStoredPath (path);
    const auto storedPath = converted.upToFirstOccurrenceOf ("?", false, false);
    auto text = textOf (storedPath);

    for (const auto& parameter : juce::StringArray::fromTokens (converted.fromFirstOccurrenceOf ("?", false, false), "&", {}))
    {
        const auto name = juce::URL::removeEscapeChars (parameter.upToFirstOccurrenceOf ("=", false, false));

        if (name.isNotEmpty())
            text = text.replace (name, juce::URL::removeEscapeChars (parameter.fromFirstOccurrenceOf ("=", false, false)));
    }

    const auto outer = juce::XmlDocument (text).getDocumentElement (true);

    if (outer == nullptr || ! outer->hasTagName ("svg"))
    {
        int size = 0;
        const auto* bytes = lookup (storedPath, size);
        return bytes != nullptr ? juce::Drawable::createFromImageData (bytes, (size_t) size) : nullptr;
    }

    const auto svg = juce::XmlDocument::parse (text);

    if (svg == nullptr)
        return nullptr;

    auto drawable = juce::Drawable::createFromSVG (*svg);

    if (drawable != nullptr)
        if (const auto* data = svg->getChildByName ("zentrova-data"); data != nullptr && data->hasAttribute ("slice-map"))
            drawable->getProperties().set ("slice-map", data->getStringAttribute ("slice-map"));

    return drawable;
}

std::unique_ptr<juce::InputStream> SkinBinaryData::openInputStream (const juce::String& path) const
{
    int size = 0;
    const auto* bytes = lookup (path, size);
    return bytes != nullptr ? std::make_unique<juce::MemoryInputStream> (bytes, (size_t) size, false) : nullptr;
}

} // namespace marlowfen_program
