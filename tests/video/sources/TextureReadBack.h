#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace video_test
{

/** Render thread: the pixels of the named texture, blue, green, red, alpha, top row first; empty
    when no texture has the name. */
std::vector<std::uint8_t> readTexture (const std::string& name);

} // namespace video_test
