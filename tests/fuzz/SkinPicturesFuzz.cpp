// Pictures come from skins, packs, controller documents and the store, which anyone may edit or
// serve. Any bytes are read for the size their header declares; a PNG or JPEG is decoded (by our
// own decoders, whose errors unwind) only within the bounds, and a decoded picture has exactly the
// declared size (else the header reading and the decoder disagree, and a bomb could slip past the
// bound): aborts otherwise. GIFs are decoded by the toolkit's own reader, which is not fuzzed here.
#include "base/vice/PictureFromOutside.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const std::uint8_t pngSignature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
    const auto declared = vice::readDeclaredPictureSize (data, size);
    const bool png = size >= sizeof (pngSignature) && std::memcmp (data, pngSignature, sizeof (pngSignature)) == 0;
    const bool jpeg = size >= 2 && data[0] == 0xff && data[1] == 0xd8;

    if (! png && ! jpeg)
        return 0;

    const auto image = vice::loadPictureFromOutside (data, size);

    if (image.isValid()
        && (! declared || ! vice::PictureBounds::allows (declared->x, declared->y)
            || image.getWidth() != declared->x || image.getHeight() != declared->y))
        std::abort();

    return 0;
}
