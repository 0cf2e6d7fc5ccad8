#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace video
{

/** A decoded picture: straight (not premultiplied) blue, green, red, alpha bytes, top row first. */
struct BgraPicture
{
    /** Larger files are refused before decoding. */
    static constexpr std::int64_t maxFileBytes = 64 * 1024 * 1024;
    /** A picture only FFmpeg decodes is shown at most this many lines high. */
    static constexpr int maxDownscaledLines = 2160;

    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;

    /** The picture of an image file (PNG, JPEG, GIF, BMP through the bounded decoder; WebP, TIFF
        and pictures beyond vice::PictureBounds through FFmpeg, downscaled to maxDownscaledLines);
        none when the file is missing, too big, or no picture FFmpeg decodes. Any thread. */
    static std::optional<BgraPicture> read (const juce::File& file);
    /** The picture of an image file's bytes, as read does. Any thread. */
    static std::optional<BgraPicture> decode (const void* data, size_t size);
    /** The pixels of a toolkit picture, straight alpha. Any thread. */
    static BgraPicture fromImage (const juce::Image& image);
    /** read for an absolute path in strictly valid UTF-8 whose file name has an extension (which
        chooses the decoder elsewhere: a file without one is no picture here either). */
    static std::optional<BgraPicture> readNamedFile (const std::string& path);
    /** The built-in picture of that name (backslash or slash separators); none when the program
        has no such picture. Any thread. */
    static std::optional<BgraPicture> readBuiltIn (const juce::String& name);
    /** Swaps the rows top to bottom. */
    void flipVertically();

    /** read for a path from outside: only an absolute path in strictly valid UTF-8 is tried. */
    static std::optional<BgraPicture> readPath (const std::string& path);
};

} // namespace video
