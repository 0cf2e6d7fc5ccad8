#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string_view>

namespace control
{

/** A packed condition on the modifier channels 1..10: a logic channel takes one bit (1: must be on),
    any other channel three bits (a selector value 1..7, 0: no requirement). The layout follows a
    process-wide table of channel kinds for channels 1..11, limited to 12 bits in all. */
class ModifierCondition
{
public:
    enum ChannelKind
    {
        noChannel = 0,
        logicChannel = 1,
        selectorChannel = 2
    };

    static constexpr std::uint32_t maxValue = 4095;
    static constexpr int numConditionChannels = 10;
    static constexpr int numKindChannels = 11;

    ModifierCondition() noexcept = default;
    explicit ModifierCondition (std::uint32_t bits) noexcept : value (bits) {}

    bool isEmpty() const noexcept { return value == 0; }
    std::uint32_t getBits() const noexcept { return value; }

    /** Channel numbers outside 1..10 read as 0 and are not written. */
    int getLogic (int channel) const noexcept;
    int getSelector (int channel) const noexcept;
    void setLogic (int channel, bool on) noexcept;
    void setSelector (int channel, std::uint8_t selector) noexcept;

    /** The channel-kind table (channels 1..11); set at session start on the message thread. */
    static int getChannelKind (int channel) noexcept;
    /** Refused (previous kind kept) when the layout would need more than 12 bits. */
    static void setChannelKind (int channel, int kind) noexcept;
    /** Bit offset of a channel's field in the layout. */
    static int getOffset (int channel) noexcept;

    /** "ML1, MS3=2"; empty for no condition. */
    juce::String toString() const;
    /** Reads the text form; false at the first bad token, keeping the bits set so far. */
    bool parse (const juce::String& text);

    void writeXml (juce::XmlElement& element) const;
    bool readXml (const juce::XmlElement& element);

    bool operator== (const ModifierCondition& other) const noexcept { return value == other.value; }
    bool operator!= (const ModifierCondition& other) const noexcept { return value != other.value; }

private:
    std::uint32_t value = 0;

    bool parseToken (std::string_view token);
};

} // namespace control
