/*
 * Builds typed OSC arguments, compares them and converts a message's time tag to Unix time. Each
 * factory sets the type and the one value field that goes with it, and comparison looks at that
 * field alone.
 */
#include "engine/tempo/osc/Message.h"

#include <cstring>

namespace osc
{

Argument Argument::int32 (std::int32_t value)
{
    Argument argument;
    argument.type = 'i';
    argument.intValue = value;
    return argument;
}

Argument Argument::float32 (float value)
{
    Argument argument;
    argument.type = 'f';
    argument.floatValue = value;
    return argument;
}

Argument Argument::string (const juce::String& value)
{
    Argument argument;
    argument.type = 's';
    argument.stringValue = value;
    return argument;
}

Argument Argument::blob (const juce::MemoryBlock& value)
{
    Argument argument;
    argument.type = 'b';
    argument.blobValue = value;
    return argument;
}

bool Argument::operator== (const Argument& other) const
{
    if (type != other.type)
        return false;

    switch (type)
    {
        case 'i': return intValue == other.intValue;
        // Comparing bits also makes 0.0 and -0.0 differ.
        case 'f': return std::memcmp (&floatValue, &other.floatValue, sizeof (float)) == 0; // NaN equals itself
        case 's': return stringValue == other.stringValue;
        default:  return blobValue == other.blobValue;
    }
}

juce::int64 Message::getDueTimeMs() const noexcept
{
    // Seconds from 1900 to 1970, the two epochs.
    constexpr std::uint64_t ntpToUnixSeconds = 2208988800ull;
    const auto seconds = timeTag >> 32;

    // Tags 0 and 1 and all times before 1970 count as at once; this also keeps the subtraction
    // below from wrapping.
    if (timeTag <= immediately || seconds < ntpToUnixSeconds)
        return 0;

    // Multiplying before the shift keeps the fraction: 0x80000000 gives 500 ms. One second after
    // 1970 with that fraction is 1500.
    return (juce::int64) ((seconds - ntpToUnixSeconds) * 1000 + (((timeTag & 0xffffffffull) * 1000) >> 32));
}

bool Message::operator== (const Message& other) const
{
    return address == other.address && arguments == other.arguments;
}

} // namespace osc
