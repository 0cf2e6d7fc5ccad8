/*
 * Packs the modifier requirements of a mapping into one integer and converts them to and from text
 * and XML. Every read and write of a field first asks getOffset where it lies, and that depends on
 * the process-wide kind table, not on the condition itself. The kinds must therefore be set before
 * conditions are filled or parsed: changing one later does not move bits already stored, so they
 * would be read as other channels.
 */
#include "control/ModifierCondition.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <string>
#include <string_view>

namespace control
{

namespace modifier_condition
{
    std::array<std::atomic<int>, ModifierCondition::numKindChannels>& kinds()
    {
        // Built on first call, so it is ready even for static initialisers elsewhere; every
        // channel starts as noChannel.
        static std::array<std::atomic<int>, ModifierCondition::numKindChannels> table {};
        return table;
    }

    bool isConditionChannel (int channel) noexcept
    {
        return channel >= 1 && channel <= ModifierCondition::numConditionChannels;
    }

    // A channel without a kind still takes three bits here. Making channel 1 a logic channel thus
    // moves channel 2 from offset 3 to offset 1.
    int layoutWidth (int kind) noexcept  { return kind == ModifierCondition::logicChannel ? 1 : 3; }

    // Counts defined channels only: three selectors and three logic channels use 9 + 3 = 12 bits
    // and are accepted, while one more logic channel makes 13 and is refused.
    int budgetWidth (int kind) noexcept
    {
        return kind == ModifierCondition::logicChannel ? 1 : (kind == ModifierCondition::selectorChannel ? 3 : 0);
    }
} // namespace modifier_condition

int ModifierCondition::getChannelKind (int channel) noexcept
{
    return channel >= 1 && channel <= numKindChannels ? modifier_condition::kinds()[(size_t) channel - 1].load() : noChannel;
}

void ModifierCondition::setChannelKind (int channel, int kind) noexcept
{
    if (channel < 1 || channel > numKindChannels)
        return;

    auto& table = modifier_condition::kinds();
    // The new kind goes in first so that the sum below includes it; the old one is kept for
    // putting back.
    const auto previous = table[(size_t) channel - 1].exchange (kind);
    int bits = 0;

    for (auto& k : table)
        bits += modifier_condition::budgetWidth (k.load());

    if (bits > 12)
        table[(size_t) channel - 1].store (previous);
}

// Adds the widths of the channels before this one. With logic, selector, logic as the first kinds,
// channels 1 to 3 start at bits 0, 1 and 4.
int ModifierCondition::getOffset (int channel) noexcept
{
    int offset = 0;

    for (int n = 1; n < channel && n <= numKindChannels; ++n)
        offset += modifier_condition::layoutWidth (getChannelKind (n));

    return offset;
}

int ModifierCondition::getLogic (int channel) const noexcept
{
    return modifier_condition::isConditionChannel (channel) ? (int) ((value >> getOffset (channel)) & 1u) : 0;
}

int ModifierCondition::getSelector (int channel) const noexcept
{
    return modifier_condition::isConditionChannel (channel) ? (int) ((value >> getOffset (channel)) & 7u) : 0;
}

void ModifierCondition::setLogic (int channel, bool on) noexcept
{
    if (! modifier_condition::isConditionChannel (channel))
        return;

    // Subtracting a bit of the 12-bit word from 4095 gives the mask of all the others: bit 16
    // leaves 4079.
    const auto bit = 1u << getOffset (channel);
    value = (value & (maxValue - bit)) | (on ? bit : 0u);
}

// The selector must be 0..7, as parseToken ensures, since its higher bits would reach the next
// channel's field. Zero removes the requirement.
void ModifierCondition::setSelector (int channel, std::uint8_t selector) noexcept
{
    if (! modifier_condition::isConditionChannel (channel))
        return;

    const auto shift = (std::uint32_t) getOffset (channel);
    // Shifted in 32 bits and kept inside the 12-bit word, so a wide selector cannot spill past it.
    value = (value & (maxValue & ~(7u << shift))) | (((std::uint32_t) selector << shift) & maxValue);
}

juce::String ModifierCondition::toString() const
{
    juce::StringArray parts;

    for (int n = 1; n <= numConditionChannels; ++n)
    {
        const auto kind = getChannelKind (n);

        if (kind == logicChannel && getLogic (n) != 0)
            parts.add ("ML" + juce::String (n));
        else if (kind == selectorChannel && getSelector (n) != 0)
            parts.add ("MS" + juce::String (n) + "=" + juce::String (getSelector (n)));
    }

    return parts.joinIntoString (", ");
}

namespace modifier_condition
{
    std::string_view trim (std::string_view text)
    {
        const auto first = text.find_first_not_of (" \t\r\n");

        if (first == std::string_view::npos)
            return {};

        return text.substr (first, text.find_last_not_of (" \t\r\n") - first + 1);
    }

    bool isDigits (std::string_view text, char highest)
    {
        return ! text.empty() && std::all_of (text.begin(), text.end(), [highest] (char c) { return c >= '0' && c <= highest; });
    }
} // namespace modifier_condition

// The grammar is ASCII: tokens are read as bytes, whatever other characters the text holds.
bool ModifierCondition::parseToken (std::string_view token)
{
    if (token.size() < 3 || token[0] != 'M')
        return false;

    const auto rest = token.substr (2);
    const auto equals = rest.find ('=');
    const auto digits = rest.substr (0, equals);

    // Two digits at most, checked before the conversion, keep std::stoi from throwing on an empty
    // or huge number.
    if (digits.size() > 2 || ! modifier_condition::isDigits (digits, '9'))
        return false;

    const auto channel = std::stoi (std::string (digits));

    if (! modifier_condition::isConditionChannel (channel))
        return false;

    switch (token[1])
    {
        case 'L':
            if (equals != std::string_view::npos)
                return false;

            setLogic (channel, true);
            return true;

        case 'S':
        {
            if (equals == std::string_view::npos)
                return false;

            const auto selector = rest.substr (equals + 1);

            if (selector.size() != 1 || ! modifier_condition::isDigits (selector, '7'))
                return false;

            setSelector (channel, (std::uint8_t) (selector[0] - '0'));
            return true;
        }

        default:
            return true;   // other second characters are ignored
    }
}

// Starts from no condition, so empty text succeeds and clears it. An empty token between commas
// fails, but a comma at the very end is accepted because nothing remains to read.
bool ModifierCondition::parse (const juce::String& text)
{
    value = 0;
    const auto bytes = text.toStdString();
    std::string_view rest (bytes);

    while (! rest.empty())
    {
        const auto comma = rest.find (',');

        if (! parseToken (modifier_condition::trim (rest.substr (0, comma))))
            return false;

        rest = comma == std::string_view::npos ? std::string_view() : rest.substr (comma + 1);
    }

    return true;
}

// An empty condition writes no attribute, and readXml takes a missing attribute as empty text, so
// it survives the round trip.
void ModifierCondition::writeXml (juce::XmlElement& element) const
{
    const auto text = toString();

    if (text.isNotEmpty())
        element.setAttribute ("modifiers", text);
}

bool ModifierCondition::readXml (const juce::XmlElement& element)
{
    return parse (element.getStringAttribute ("modifiers").trim());
}

} // namespace control
