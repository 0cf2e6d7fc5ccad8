#include "midi/text/MidiTextKind.h"

#include <numeric>

namespace midi
{

namespace
{
    std::vector<int> range (int first, int last)
    {
        std::vector<int> numbers ((size_t) (last - first + 1));
        std::iota (numbers.begin(), numbers.end(), first);
        return numbers;
    }

    std::vector<int> join (std::initializer_list<std::vector<int>> parts)
    {
        std::vector<int> all;

        for (const auto& part : parts)
            all.insert (all.end(), part.begin(), part.end());

        return all;
    }

    // The HC4500 shows another glyph at the dollar's own code: its dollar lives at 0xAB.
    constexpr int hc4500Dollar = 0xab;

    const std::vector<MidiTextKind>& kinds()
    {
        static const std::vector<MidiTextKind> all {
            { "DENONHC4500_1", join ({ range (0x01, 0x05), range (0x07, 0x0d) }), join ({ range (0x21, 0x25), range (0x27, 0x2d) }), 0x10, true },
            { "DENONHC4500_2", range (0x0e, 0x19), range (0x2e, 0x39), 0x10, true },
            { "DENONS3700_1", join ({ range (0x01, 0x05), range (0x07, 0x0d), range (0x58, 0x5b) }),
              join ({ range (0x21, 0x25), range (0x27, 0x2d), range (0x5c, 0x5f) }), 0x00, false },
            { "DENONS3700_2", join ({ range (0x0e, 0x19), range (0x6c, 0x6f) }), join ({ range (0x2e, 0x39), { 0x70, 0x75, 0x76, 0x77 } }), 0x00, false },
        };
        return all;
    }
} // namespace

MidiTextKind::MidiTextKind (juce::String n, std::vector<int> high, std::vector<int> low, int code, bool dollar)
    : name (std::move (n)), highNibbleControllers (std::move (high)), lowNibbleControllers (std::move (low)), defaultCode (code), dollarHasOwnCode (dollar)
{
}

const MidiTextKind* MidiTextKind::find (const juce::String& kindName)
{
    for (const auto& kind : kinds())
        if (kind.name == kindName)
            return &kind;

    return nullptr;
}

int MidiTextKind::codeOf (juce::juce_wchar character) const noexcept
{
    if (character == '$' && dollarHasOwnCode)
        return hc4500Dollar;

    return character >= 0x20 && character <= 0x7d ? (int) character : defaultCode;
}

std::pair<MidiEvent, MidiEvent> MidiTextKind::messagesOf (juce::juce_wchar character, int position, int channel) const
{
    const auto code = codeOf (character);
    const auto status = (std::uint8_t) (0xb0 + channel - 1);
    const std::uint8_t high[] = { status, (std::uint8_t) highNibbleControllers[(size_t) position], (std::uint8_t) (code >> 4) };
    const std::uint8_t low[] = { status, (std::uint8_t) lowNibbleControllers[(size_t) position], (std::uint8_t) (code & 0x0f) };
    return { MidiEvent (juce::MidiMessage (high, 3)), MidiEvent (juce::MidiMessage (low, 3)) };
}

void MidiTextKind::write (const juce::String& text, MidiSequence& sequence, int channel) const
{
    for (int position = 0; position < getLength(); ++position)
    {
        const auto [high, low] = messagesOf (position < text.length() ? text[position] : ' ', position, channel);
        sequence.addEvent ({ high, false }, 0);
        sequence.addEvent ({ low, false }, 0);
    }
}

void MidiTextKind::appendClearEvents (std::vector<MidiEvent>& events, int channel) const
{
    for (int position = 0; position < getLength(); ++position)
    {
        const auto [high, low] = messagesOf (' ', position, channel);
        events.push_back (high);
        events.push_back (low);
    }
}

} // namespace midi
