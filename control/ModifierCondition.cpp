#include "control/ModifierCondition.h"

#include <array>
#include <atomic>

namespace control
{

namespace modifier_condition
{
    std::array<std::atomic<int>, ModifierCondition::numKindChannels>& kinds()
    {
        static std::array<std::atomic<int>, ModifierCondition::numKindChannels> table {};
        return table;
    }

    bool isConditionChannel (int channel) noexcept
    {
        return channel >= 1 && channel <= ModifierCondition::numConditionChannels;
    }

    int layoutWidth (int kind) noexcept  { return kind == ModifierCondition::logicChannel ? 1 : 3; }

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
    const auto previous = table[(size_t) channel - 1].exchange (kind);
    int bits = 0;

    for (auto& k : table)
        bits += modifier_condition::budgetWidth (k.load());

    if (bits > 12)
        table[(size_t) channel - 1].store (previous);
}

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

    const auto bit = 1u << getOffset (channel);
    value = (value & (maxValue - bit)) | (on ? bit : 0u);
}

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

bool ModifierCondition::parseToken (const juce::String& token)
{
    if (token.length() < 3 || ! token.startsWithChar ('M'))
        return false;

    const auto rest = token.substring (2);
    const auto digits = rest.upToFirstOccurrenceOf ("=", false, false);

    if (digits.isEmpty() || ! digits.containsOnly ("0123456789") || digits.length() > 2)
        return false;

    const auto channel = digits.getIntValue();

    if (! modifier_condition::isConditionChannel (channel))
        return false;

    switch (token[1])
    {
        case 'L':
            if (rest != digits)
                return false;

            setLogic (channel, true);
            return true;

        case 'S':
        {
            const auto selector = rest.fromFirstOccurrenceOf ("=", false, false);

            if (! rest.containsChar ('=') || selector.length() != 1 || ! selector.containsOnly ("01234567"))
                return false;

            setSelector (channel, (std::uint8_t) selector.getIntValue());
            return true;
        }

        default:
            return true;   // other second characters are ignored
    }
}

bool ModifierCondition::parse (const juce::String& text)
{
    value = 0;
    auto rest = text;

    while (rest.isNotEmpty())
    {
        const auto token = rest.upToFirstOccurrenceOf (",", false, false).trim();
        rest = rest.containsChar (',') ? rest.fromFirstOccurrenceOf (",", false, false) : juce::String();

        if (! parseToken (token))
            return false;
    }

    return true;
}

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
