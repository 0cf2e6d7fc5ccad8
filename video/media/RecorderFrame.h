#pragma once

#include <cstdint>

namespace video
{

/** One captured frame as the recorder hands it to its encoder: BGRA pixels (4 bytes a pixel),
    rows top to bottom, rowBytes apart. The memory stays the recorder's. */
struct RecorderFrame
{
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int rowBytes = 0;
};

} // namespace video
