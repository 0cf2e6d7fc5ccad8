// Any bytes as a user shader file: reading its header never fails badly, every input it keeps is
// one the shader may declare, with finite bounds in order, every pass has a size a buffer may have
// and every imported picture a name of its own.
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
    // Pass sizes are the file's expressions: always a size a buffer may have.
    const std::map<juce::String, double> names { { "WIDTH", 1920.0 }, { "HEIGHT", 1080.0 } };
    for (const auto& pass : header.getPasses())
        for (const auto* size : { &pass.width, &pass.height })
            if (const auto pixels = video::IsfPass::pixels (*size, names, 640); pixels < 1 || pixels > video::IsfPass::maxSide)
                __builtin_trap();
    // Imported pictures are samplers of names the shader may declare, and never too many.
    const auto imports = header.getImports();
    if (imports.size() > (size_t) video::IsfHeader::maxImports)
        __builtin_trap();
    for (const auto& picture : imports)
        if (! video::IsfHeader::isDeclarableName (picture.name) || picture.path.isEmpty())
            __builtin_trap();
    header.getCategories();
    header.getCredit();
    return 0;
}
