// Feeds arbitrary text to every control text parser. An address that parses must print a text that
// parses back to the same address.
#include "control/ControlAddress.h"
#include "control/ControlCommand.h"
#include "control/ControlValue.h"
#include "control/ModifierCondition.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // Texts reach the parsers as juce::String, which holds valid UTF-8 only (readers of files and
    // messages decode before); invalid byte sequences are not a parser's input.
    const auto* bytes = reinterpret_cast<const char*> (data);

    if (size > 4096 || ! juce::CharPointer_UTF8::isValidString (bytes, (int) size))
        return 0;

    const auto text = juce::String::fromUTF8 (bytes, (int) size);

    control::ControlAddress address;

    if (address.parse (text))
    {
        control::ControlAddress again;

        if (! again.parse (address.toString()) || again != address)
            std::abort();
    }

    control::ControlValue value;
    if (value.parse (text))
        juce::ignoreUnused (value.toString());

    control::ControlAction action;
    if (action.parse (text))
        juce::ignoreUnused (action.toString());

    control::ControlCommand command;
    if (command.parse (text))
        juce::ignoreUnused (command.toString());

    std::uint32_t component = 0;
    juce::ignoreUnused (control::ControlAddress::parseComponentText (text, component, 255));

    control::ModifierCondition condition;
    juce::ignoreUnused (condition.parse (text));
    return 0;
}
