#include "midi/text/MidiText.h"

namespace midi
{

namespace
{
    constexpr int scrollPeriodMs = 250;

    int readChannel (const juce::String& attribute)
    {
        const auto text = attribute.trim();

        if (text.startsWithIgnoreCase ("0x"))
            return text.substring (2).getHexValue32();

        return text.getIntValue();
    }
} // namespace

MidiText::MidiText (MidiBufferPin* output) : sequence (output) {}

MidiText::~MidiText()
{
    stopTimer();
}

bool MidiText::readXml (const juce::XmlElement& element)
{
    const std::scoped_lock scoped (lock);
    displays.clear();
    sequence.clear();

    for (auto* child : element.getChildWithTagNameIterator ("miditext"))
    {
        const auto* kind = MidiTextKind::find (child->getStringAttribute ("kind").trim());
        const auto channel = readChannel (child->getStringAttribute ("channel"));

        // A channel outside 1..16 would make a status byte of another kind of message.
        if (kind != nullptr && channel >= 1 && channel <= 16)
            displays.push_back ({ kind, channel });
    }

    return true;
}

void MidiText::writeXml (juce::XmlElement& element) const
{
    const std::scoped_lock scoped (lock);

    for (const auto& display : displays)
    {
        auto* child = element.createNewChildElement ("miditext");
        child->setAttribute ("kind", display.kind->getName());
        child->setAttribute ("channel", display.channel);
    }
}

void MidiText::setText (const juce::String& newText)
{
    const std::scoped_lock scoped (lock);

    if (newText == text)
        return;

    text = newText;
    stopTimer();
    scrolls.clear();
    sequence.clear();

    for (size_t i = 0; i < displays.size(); ++i)
    {
        displays[i].kind->write (text, sequence, displays[i].channel);

        if (text.length() > displays[i].kind->getLength())
            scrolls.push_back ({ i, 0 });
    }

    if (! scrolls.empty())
        startTimer (scrollPeriodMs);

    sequence.trigger (true);
}

void MidiText::timerCallback()
{
    const std::scoped_lock scoped (lock);
    sequence.reset();
    sequence.clear();

    for (auto& scroll : scrolls)
    {
        const auto& display = displays[scroll.display];
        const auto window = text.substring (scroll.offset, scroll.offset + display.kind->getLength());
        scroll.offset = (scroll.offset + 1) % juce::jmax (1, text.length());
        display.kind->write (window, sequence, display.channel);
    }

    sequence.trigger (true);
}

void MidiText::stopScrolling()
{
    const std::scoped_lock scoped (lock);
    stopTimer();
    scrolls.clear();
    sequence.reset();
    sequence.clear();
}

std::vector<MidiEvent> MidiText::getClearEvents() const
{
    const std::scoped_lock scoped (lock);
    std::vector<MidiEvent> events;

    for (const auto& display : displays)
        display.kind->appendClearEvents (events, display.channel);

    return events;
}

} // namespace midi
