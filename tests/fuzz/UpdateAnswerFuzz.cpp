// The update service's answer comes from the network: any bytes either parse into a response whose
// texts are valid, or fail; the service's escapes decode to valid text whatever they hold.
#include "base/vice/TextUtilities.h"
#include "program/framework/UpdateResponse.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto response = program::UpdateResponse::parse (data, size);

    for (const auto* text : { &response.version, &response.description, &response.link, &response.message, &response.error })
        if (! text->toUTF8().isNotEmpty() && text->isNotEmpty())
            __builtin_trap();

    if (response.failed && (response.updateAvailable || response.error.isNotEmpty()))
        __builtin_trap();

    // Outside bytes become text through the strict check only.
    const auto text = vice::textFromOutside ((const char*) data, size, vice::InvalidUtf8::replace);
    (void) program::UpdateResponse::decode (text.value_or (juce::String()));
    return 0;
}
