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

/** An OSC 1.0 message: an address pattern beginning with "/" and its arguments. */
struct Message
{
    juce::String address;
    std::vector<Argument> arguments;

    bool operator== (const Message& other) const;
};

} // namespace osc
