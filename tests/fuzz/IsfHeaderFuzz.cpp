// Any bytes as a user shader file: reading its header never fails badly, and every input it keeps
// is one the shader may declare, with finite bounds in order.
#include "video/media/IsfHeader.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    video::IsfHeader header;
    header.parseBytes (data, size);
    const auto inputs = header.getInputs();
    if (inputs.size() > video::IsfHeader::maxInputs)
        __builtin_trap();
    for (const auto& input : inputs)
    {
        const auto low = (double) input.minimum, high = (double) input.maximum;
        if (! video::IsfHeader::isDeclarableName (input.name) || ! std::isfinite (low) || ! std::isfinite (high) || low > high)
            __builtin_trap();
        if (input.type == "float" && ((double) input.value < low || (double) input.value > high))
            __builtin_trap();
    }
    header.getCategories();
    header.getCredit();
    return 0;
}
