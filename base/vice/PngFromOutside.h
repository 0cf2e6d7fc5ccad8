#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vice
{

/** Decodes PNG bytes from outside the program with libpng's own error handling. The toolkit's
    PNG reader, built against the system's libpng, returns from libpng's error callback instead
    of leaving it, so any damaged PNG crashes the process; this one answers an invalid image. */
juce::Image decodePngFromOutside (const void* data, size_t size);

} // namespace vice
