#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vice
{

/** Decodes JPEG bytes from outside the program with an error manager that leaves libjpeg by
    longjmp. The toolkit's JPEG reader, built against the system's libjpeg, returns from its
    error_exit, which libjpeg forbids: a damaged file then decodes on past its buffers and writes
    over the stack. This one answers an invalid image for any error libjpeg reports. */
juce::Image decodeJpegFromOutside (const void* data, size_t size);

} // namespace vice
