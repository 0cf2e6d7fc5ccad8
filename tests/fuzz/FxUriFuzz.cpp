// Any bytes as an FX uri: parsing never fails, and every name and value it gives is strictly
// valid UTF-8, so it may become text anywhere.
#include "base/vice/TextUtilities.h"
#include "video/sources/FxUri.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto parsed = video::FxUri::parse (std::string (reinterpret_cast<const char*> (data), size));
    const auto valid = [] (const std::string& text) { return vice::isStrictlyValidUtf8 (text.data(), text.size()); };
    if (! valid (parsed.shader))
        __builtin_trap();
    for (const auto& [name, value] : parsed.parameters)
        if (name.empty() || ! valid (name) || ! valid (value))
            __builtin_trap();
    return 0;
}
