#include "base/vice/JpegFromOutside.h"
#include "base/vice/DecodedPicture.h"
#include "base/vice/PictureFromOutside.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace vice
{

namespace jpeg_from_outside
{

/** libjpeg's error manager first, so that the library's pointer to it is also a pointer to this. */
struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf leave;
};

[[noreturn]] void leaveOnError (j_common_ptr info)
{
    std::longjmp (reinterpret_cast<ErrorManager*> (info->err)->leave, 1);
}

void ignoreMessage (j_common_ptr, int) {}
void ignoreOutput (j_common_ptr) {}

/** Reads the picture as 8-bit RGB rows; false on any error libjpeg reports. Kept free of objects
    with destructors between setjmp and the last libjpeg call: libjpeg leaves it by longjmp. */
bool readRows (jpeg_decompress_struct& info, ErrorManager& errors, const void* data, size_t size,
               std::vector<JSAMPLE>& pixels, JDIMENSION& width, JDIMENSION& height)
{
    if (setjmp (errors.leave))
        return false;

    jpeg_mem_src (&info, static_cast<const unsigned char*> (data), (unsigned long) size);

    if (jpeg_read_header (&info, TRUE) != JPEG_HEADER_OK)
        return false;

    // The frame header read here is the one the decoder allocates for.
    if (! PictureBounds::allows (info.image_width, info.image_height))
        return false;

    info.out_color_space = JCS_RGB;
    jpeg_start_decompress (&info);

    if (info.output_components != 3)
        return false;

    width = info.output_width;
    height = info.output_height;
    pixels.resize ((size_t) width * height * 3);

    while (info.output_scanline < height)
    {
        JSAMPROW row = pixels.data() + (size_t) info.output_scanline * width * 3;
        jpeg_read_scanlines (&info, &row, 1);
    }

    jpeg_finish_decompress (&info);
    return true;
}

} // namespace jpeg_from_outside

juce::Image decodeJpegFromOutside (const void* data, size_t size)
{
    using namespace jpeg_from_outside;

    if (data == nullptr || size == 0)
        return {};

    jpeg_decompress_struct info {};
    ErrorManager errors {};
    info.err = jpeg_std_error (&errors.base);
    errors.base.error_exit = leaveOnError;
    errors.base.emit_message = ignoreMessage;
    errors.base.output_message = ignoreOutput;

    std::vector<JSAMPLE> pixels;
    JDIMENSION width = 0, height = 0;
    volatile bool read = false;

    // Creating the decompressor can fail too (memory): the jump target must exist first.
    if (setjmp (errors.leave) == 0)
    {
        jpeg_create_decompress (&info);
        read = readRows (info, errors, data, size, pixels, width, height);
    }

    jpeg_destroy_decompress (&info);

    if (! read || width == 0 || height == 0)
        return {};

    return pictureFromDecodedRows (pixels.data(), (int) width, (int) height, false);
}

} // namespace vice
