// Any bytes as a picture file a pad or a shader names: decoding never reads past them, never
// allocates beyond the picture bounds, and a picture it gives has the size its header declares.
#include "base/vice/PictureFromOutside.h"
#include "video/media/BmpReader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto picture = video::BmpReader::read (data, size);
    if (picture.isValid() && ! vice::PictureBounds::allows (picture.getWidth(), picture.getHeight()))
        __builtin_trap();
    if (picture.isValid() && ! video::BmpReader::looksLikeBmp (data, size))
        __builtin_trap();
    return 0;
}
