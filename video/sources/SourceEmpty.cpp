/*
 * Gives the render tree a plain one-colour texture. The colour in bgra is spread over the pixel
 * buffer by fill, and both load and a "color" event end by uploading that buffer. A colour set by
 * an event therefore outlives a reload, which refills from the same bytes.
 */
#include "video/sources/SourceEmpty.h"

#include <atomic>
#include <cmath>

namespace video
{

namespace source_empty
{
// Numbers the textures of the process's empty sources.
std::atomic<int> serial { 0 };

// Infinities and NaN give 0; other values wrap instead of clamping, so 300 becomes 44 and -1
// becomes 255.
std::uint8_t lowByte (double value)
{
    return std::isfinite (value) ? (std::uint8_t) ((long long) std::llround (value) & 0xff) : 0;
}
} // namespace source_empty

SourceEmpty::SourceEmpty() = default;
SourceEmpty::~SourceEmpty() = default;

void SourceEmpty::registerKind (SourceKinds::Makers& makers)
{
    makers.empty = [] { return new SourceEmpty(); };
}

bool SourceEmpty::load (const std::string&)
{
    texture.remove();
    textureName = "SourceEmpty" + std::to_string (source_empty::serial.fetch_add (1));
    fill();
    return texture.create (textureName, width, height) && (texture.upload (pixels.data()), true);
}

bool SourceEmpty::handleEvent (const std::string& name, double a, double b, double c, double d)
{
    if (name != "color")
        return false;
    using source_empty::lowByte;
    // The event brings alpha first, the texture wants it last.
    bgra = { lowByte (b), lowByte (c), lowByte (d), lowByte (a) };
    fill();
    texture.upload (pixels.data());
    return true;
}

void SourceEmpty::fill()
{
    pixels.resize ((size_t) width * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
        std::copy (bgra.begin(), bgra.end(), pixels.begin() + (std::ptrdiff_t) i);
}

} // namespace video
