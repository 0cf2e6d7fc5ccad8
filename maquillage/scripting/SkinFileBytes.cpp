#include "maquillage/scripting/SkinFileBytes.h"

#include "base/vice/PictureFromOutside.h"
#include "base/vice/TextUtilities.h"
#include "maquillage/layout/SkinDocument.h"
#include "maquillage/scripting/SkinPaths.h"
#include "maquillage/scripting/SkinSource.h"
#include "maquillage/scripting/SkinUrl.h"

#include <cmath>

namespace maquillage
{

namespace skin_file_bytes
{

/** Whether an SVG image element may reach the toolkit's SVG reader, which decodes the picture and
    scales it to the element's width and height: only an embedded picture (any other link it reads
    as a path on this machine, a device or a pipe included), within the bounds both as its header
    declares it and at the size it is drawn. */
bool isBoundedSvgImage (const juce::XmlElement& image)
{
    const auto link = image.getStringAttribute ("xlink:href");

    if (! link.startsWith ("data:"))
        return false;

    juce::MemoryOutputStream bytes;

    if (! juce::Base64::convertFromBase64 (bytes, link.fromFirstOccurrenceOf (",", false, false).removeCharacters ("\t\n\r ")))
        return false;

    const auto declared = vice::readDeclaredPictureSize (bytes.getData(), bytes.getDataSize());

    if (! declared || ! vice::PictureBounds::allows (declared->x, declared->y))
        return false;

    const auto drawn = [&image] (const char* name, int declaredLength)
    {
        return std::floor (image.getStringAttribute (name, juce::String (declaredLength)).getDoubleValue());
    };

    return vice::PictureBounds::allows (drawn ("width", declared->x), drawn ("height", declared->y));
}

/** Takes out the image elements that may not be drawn, at any depth. */
void removeUnboundedSvgImages (juce::XmlElement& element)
{
    for (auto* child = element.getFirstChildElement(); child != nullptr;)
    {
        auto* next = child->getNextElement();

        if (child->hasTagNameIgnoringNamespace ("image") && ! isBoundedSvgImage (*child))
            element.removeChildElement (child, true);
        else
            removeUnboundedSvgImages (*child);

        child = next;
    }
}

} // namespace skin_file_bytes

juce::MemoryBlock SkinFileBytes::readFile (const juce::File& file)
{
    juce::MemoryBlock bytes;

    if (file.getSize() > SkinPaths::maxFileBytes || ! file.loadFileAsData (bytes) || bytes.getSize() > SkinPaths::maxFileBytes)
        return {};

    return bytes;
}

juce::Image SkinFileBytes::loadImageFile (const juce::File& file)
{
    // Keyed as the toolkit's file cache keys, so a changed file is read again.
    return toImage (file.hashCode64() + file.getLastModificationTime().toMilliseconds(), readFile (file));
}

juce::String SkinFileBytes::toText (const juce::MemoryBlock& bytes)
{
    return vice::textFromOutside (static_cast<const char*> (bytes.getData()), bytes.getSize(), vice::InvalidUtf8::replace)
        .value_or (juce::String());
}

juce::Image SkinFileBytes::toImage (juce::int64 cacheKey, const juce::MemoryBlock& bytes)
{
    auto image = juce::ImageCache::getFromHashCode (cacheKey);

    if (image.isNull() && ! bytes.isEmpty())
    {
        image = vice::loadPictureFromOutside (bytes.getData(), bytes.getSize());

        if (image.isValid())
            juce::ImageCache::addImageToCache (image, cacheKey);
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
            skin_file_bytes::removeUnboundedSvgImages (*svg);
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
