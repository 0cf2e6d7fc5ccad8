/*
 * Decodes PNG bytes held in memory into an image by way of libpng's row reader.
 * decodePngFromOutside owns the libpng structs, the byte source and the pixel buffer, and readRows
 * fills the buffer through readBytes. An error anywhere in libpng jumps back into readRows, which
 * returns false, so cleanup happens in one place for success and failure alike.
 */
#include "base/vice/PngFromOutside.h"
#include "base/vice/DecodedPicture.h"

#include <png.h>

#include <cstring>
#include <vector>

#include <csetjmp>

namespace vice
{

namespace png_from_outside
{

struct Source
{
    const juce::uint8* data;
    size_t size, position = 0;
};

void readBytes (png_structp png, png_bytep out, png_size_t length)
{
    auto& source = *static_cast<Source*> (png_get_io_ptr (png));

    // position never passes size, so the subtraction cannot wrap. png_error does not return, so
    // the copy below runs only when enough bytes remain.
    if (length > source.size - source.position)
        png_error (png, "the data ends inside the picture");

    std::memcpy (out, source.data + source.position, length);
    source.position += length;
}

void ignoreWarning (png_structp, png_const_charp) {}

/** Reads the whole picture as 8-bit RGBA rows; false on any error libpng reports. Kept free of
    objects with destructors: libpng leaves it by longjmp. */
bool readRows (png_structp png, png_infop info, std::vector<png_byte>& pixels, png_uint_32& width, png_uint_32& height)
{
    // A libpng error in the calls below lands here a second time with a non-zero value. The jump
    // is valid only while this function is still running.
    if (setjmp (png_jmpbuf (png)))
        return false;

    png_read_info (png, info);
    width = png_get_image_width (png, info);
    height = png_get_image_height (png, info);
    // Together these four bring palette, grey, 16-bit and alpha-less pictures to four bytes a
    // pixel, with alpha 255 where the file has none.
    png_set_expand (png);
    png_set_strip_16 (png);
    png_set_gray_to_rgb (png);
    png_set_add_alpha (png, 0xff, PNG_FILLER_AFTER);
    const auto passes = png_set_interlace_handling (png);
    png_read_update_info (png, info);

    // The buffer and row offsets rest on this: a picture 100 pixels wide must give rows of 400
    // bytes.
    if (png_get_rowbytes (png, info) != (size_t) width * 4)
        return false;

    pixels.resize ((size_t) width * height * 4);
    // An interlaced picture takes seven passes over the same rows, each adding pixels to what the
    // earlier ones left, so the buffer must persist between them.
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row (png, pixels.data() + (size_t) y * width * 4, nullptr);

    return true;
}

} // namespace png_from_outside

juce::Image decodePngFromOutside (const void* data, size_t size)
{
    using namespace png_from_outside;

    auto png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, ignoreWarning);
    if (png == nullptr)
        return {};

    auto info = png_create_info_struct (png);
    Source source { static_cast<const juce::uint8*> (data), size };
    png_set_read_fn (png, &source, readBytes);

    // Lives here rather than in readRows, so that a jump out of libpng skips no destructor and the
    // memory is still released.
    std::vector<png_byte> pixels;
    png_uint_32 width = 0, height = 0;
    const bool read = info != nullptr && readRows (png, info, pixels, width, height);
    png_destroy_read_struct (&png, info != nullptr ? &info : nullptr, nullptr);

    if (! read || width == 0 || height == 0)
        return {};

    return pictureFromDecodedRows (pixels.data(), (int) width, (int) height, true);
}

} // namespace vice
