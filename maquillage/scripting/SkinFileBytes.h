#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace maquillage
{

class SkinSource;
struct SkinUrl;

/** Turns the bytes of a skin file into what the skin asks for: strict UTF-8 text, a cached
    picture, or a drawing (an SVG with its slice map, else a picture). Message thread only. */
struct SkinFileBytes
{
    /** The whole file, or nothing when it is missing or larger than a skin file may be. */
    static juce::MemoryBlock readFile (const juce::File& file);

    /** The picture in the file (see toImage), cached by path and modification time. */
    static juce::Image loadImageFile (const juce::File& file);

    /** Malformed UTF-8 becomes U+FFFD; a text with a zero byte is empty. */
    static juce::String toText (const juce::MemoryBlock& bytes);

    /** The picture cached under the identity (a text naming the picture and its version), else
        decoded from the bytes and cached. A picture whose header declares a size past the bounds is
        not decoded: a null image. */
    static juce::Image toImage (const juce::String& identity, const juce::MemoryBlock& bytes);

    /** The url's parameter names are replaced by their values in an SVG's text, then the source's
        keywords (as XML when isXml); the SVG's "zentrova-data" child gives the drawing's
        "slice-map" property. The SVG's image elements that are not embedded pictures within the bounds
        are left out. Bytes that are no SVG are read as a picture. Null when neither. */
    static std::unique_ptr<juce::Drawable> toDrawable (const juce::MemoryBlock& bytes, const SkinUrl& url,
                                                       const SkinSource& source, bool isXml);
};

} // namespace maquillage
