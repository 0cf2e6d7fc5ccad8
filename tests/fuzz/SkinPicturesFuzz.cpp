// Skin pictures come from folders and archives anyone may edit. Any bytes are read for the size
// their header declares; a picture is decoded only within the bounds, and a decoded picture has
// exactly the declared size (else the header reading and the decoder disagree, and a bomb could
// slip past the bound): aborts otherwise.
#include "base/vice/PictureFromOutside.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto declared = vice::readDeclaredPictureSize (data, size);
    const auto image = vice::loadPictureFromOutside (data, size);

    if (image.isValid()
        && (! declared || ! vice::PictureBounds::allows (declared->x, declared->y)
            || image.getWidth() != declared->x || image.getHeight() != declared->y))
        std::abort();

    return 0;
}
