#include "maquillage/scripting/SkinFileBytes.h"

#include "base/vice/PictureFromOutside.h"
#include "base/vice/TextUtilities.h"
#include "maquillage/layout/SkinDocument.h"
#include "maquillage/scripting/SkinPaths.h"
#include "maquillage/scripting/SkinSource.h"
#include "maquillage/scripting/SkinSvg.h"
#include "maquillage/scripting/SkinUrl.h"

namespace maquillage
{

juce::MemoryBlock SkinFileBytes::readFile (const juce::File& file)
{
    juce::MemoryBlock bytes;

    if (file.getSize() > SkinPaths::maxFileBytes || ! file.loadFileAsData (bytes) || bytes.getSize() > SkinPaths::maxFileBytes)
        return {};

    return bytes;
}

juce::Image SkinFileBytes::loadImageFile (const juce::File& file)
{
    // The modification time is part of the identity, so a changed file is read again.
    return toImage (file.getFullPathName() + "@" + juce::String (file.getLastModificationTime().toMilliseconds()), readFile (file));
}

juce::String SkinFileBytes::toText (const juce::MemoryBlock& bytes)
{
    return vice::textFromOutside (static_cast<const char*> (bytes.getData()), bytes.getSize(), vice::InvalidUtf8::replace)
        .value_or (juce::String());
}

juce::Image SkinFileBytes::toImage (const juce::String& identity, const juce::MemoryBlock& bytes)
{
    // The toolkit's cache is keyed by a hash alone: a cached picture is only this one when it
    // carries this identity. Another text with the same hash gets its own, uncached, picture.
    static const juce::Identifier identityProperty ("skinPictureIdentity");
    const auto cacheKey = identity.hashCode64();
    auto image = juce::ImageCache::getFromHashCode (cacheKey);

    if (image.isValid() && image.getProperties()->getWithDefault (identityProperty, {}).toString() == identity)
        return image;

    const auto cacheable = image.isNull();
    image = {};

    if (! bytes.isEmpty())
    {
        image = vice::loadPictureFromOutside (bytes.getData(), bytes.getSize());

        if (image.isValid() && cacheable)
        {
            image.getProperties()->set (identityProperty, identity);
            juce::ImageCache::addImageToCache (image, cacheKey);
        }
    }

    return image;
}

std::unique_ptr<juce::Drawable> SkinFileBytes::toDrawable (const juce::MemoryBlock& bytes, const SkinUrl& url,
                                                           const SkinSource& source, bool isXml)
{
    if (bytes.isEmpty())
        return nullptr;

    auto text = toText (bytes);

    for (int i = 0; i < url.names.size(); ++i)
        if (url.names[i].isNotEmpty())
            text = text.replace (url.names[i], url.values[i]);

    text = source.substituteKeywords (text, isXml);

    if (text.trimStart().startsWith ("<"))
    {
        juce::String error;

        if (const auto svg = parseSkinDocument (text, error); svg != nullptr && svg->hasTagName ("svg"))
        {
            removeUnsafeSvgParts (*svg);
            auto drawable = juce::Drawable::createFromSVG (*svg);

            if (drawable != nullptr)
                if (const auto* data = svg->getChildByName ("zentrova-data"))
                    drawable->getProperties().set ("slice-map", data->getStringAttribute ("slice-map"));

            return drawable;
        }
    }

    // Not the toolkit's createFromImageData: for bytes that are no picture it reads them as text
    // without the strict UTF-8 check.
    const auto image = vice::loadPictureFromOutside (bytes.getData(), bytes.getSize());

    if (image.isNull())
        return nullptr;

    auto drawable = std::make_unique<juce::DrawableImage>();
    drawable->setImage (image);
    return drawable;
}

} // namespace maquillage
