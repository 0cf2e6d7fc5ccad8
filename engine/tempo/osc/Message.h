#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace osc
{

/** One argument of an OSC message: int32 'i', float32 'f', string 's' or blob 'b'. */
struct Argument
{
    char type = 'i';
    std::int32_t intValue = 0;
    float floatValue = 0.0f;
    juce::String stringValue;
    juce::MemoryBlock blobValue;

    static Argument int32 (std::int32_t value);
    static Argument float32 (float value);
    static Argument string (const juce::String& value);
    static Argument blob (const juce::MemoryBlock& value);

    bool operator== (const Argument& other) const;
};

/** An OSC 1.0 message: an address pattern beginning with "/" and its arguments. One that came in a
    bundle carries the bundle's time tag (NTP format: seconds since 1900 and a 32-bit fraction), when
    it is to take effect; it takes no part in comparisons. */
struct Message
{
    /** The time tag that means "at once". */
    static constexpr std::uint64_t immediately = 1;

    juce::String address;
    std::vector<Argument> arguments;
    std::uint64_t timeTag = immediately;

    /** When the message is to take effect, in milliseconds since 1970; 0 for at once. */
    juce::int64 getDueTimeMs() const noexcept;

    bool operator== (const Message& other) const;
};

} // namespace osc
