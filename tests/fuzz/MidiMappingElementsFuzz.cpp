// Feeds arbitrary text, as a hand-edited mapping file holds it, to the reader of MIDI event elements.
// What it takes writes back to an element that reads as the same event.
#include "base/vice/TextUtilities.h"
#include "base/vice/XmlFromOutside.h"
#include "midi/event/MidiEventKey.h"
#include "midi/event/MidiEventXml.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace midi_mapping_elements_fuzz
{

void check (bool condition)
{
    if (! condition)
        std::abort();
}

void checkEvent (const juce::XmlElement& element)
{
    const auto read = midi::fromXml (&element);

    if (! read)
        return;

    const auto written = midi::toXml (*read);
    const auto again = midi::fromXml (written.get());
    check (again.has_value());
    check (midi::keyOf (again->event) == midi::keyOf (read->event));
    check (again->anyValue == read->anyValue);
    check (midi::toXml (*again)->isEquivalentTo (written.get(), false));
}

} // namespace midi_mapping_elements_fuzz

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace midi_mapping_elements_fuzz;

    static const bool kindsSet = [] {
        control::ModifierCondition::setChannelKind (1, control::ModifierCondition::logicChannel);
        control::ModifierCondition::setChannelKind (2, control::ModifierCondition::selectorChannel);
        return true;
    }();
    (void) kindsSet;

    if (size > 65536 || ! vice::isStrictlyValidUtf8 (data, size))
        return 0;

    const auto document = vice::parseXmlFromOutside (vice::stringFromUtf8 (reinterpret_cast<const char*> (data), size));

    if (document == nullptr)
        return 0;

    checkEvent (*document);

    for (auto* element : document->getChildIterator())
        checkEvent (*element);

    return 0;
}
