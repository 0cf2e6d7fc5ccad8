// Feeds arbitrary text, as a hand-edited mapping file holds it, to the readers of MIDI event elements
// and of a device's input and output mappings. What they take writes back to elements that read as the same.
#include "base/vice/TextUtilities.h"
#include "base/vice/XmlFromOutside.h"
#include "control/ControlCenter.h"
#include "midi/event/MidiEventKey.h"
#include "midi/event/MidiEventXml.h"
#include "midi/mapping/MidiEventMappingSet.h"
#include "midi/output/MidiOutMappingSet.h"
#include "midi/presets/BuiltInMidiPresets.h"
#include "tests/control/HandMadeAliases.h"
#include "tests/midi/Pads.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace midi_mapping_elements_fuzz
{

void check (bool condition)
{
    // A failed check ends the process, which is how the fuzzer learns that the current input broke
    // a rule.
    if (! condition)
        std::abort();
}

// Takes one element through read, write, read, write and read again, comparing the stages. A
// refused element ends the check at once, since only what the reader takes has to survive.
void checkEvent (const juce::XmlElement& element)
{
    const auto read = midi::fromXml (&element);

    if (! read)
        return;

    const auto written = midi::toXml (*read);
    const auto again = midi::fromXml (written.get());
    check (again.has_value());
    check (again->anyValue == read->anyValue);
    check (midi::keyOf (again->event) == midi::keyOf (read->event));
    const auto rewritten = midi::toXml (*again);
    // The false makes the order of attributes count, so the second writing must list them just as
    // the first did.
    check (rewritten->isEquivalentTo (written.get(), false));
    // The result is used without a has_value check because rewritten equals written, which was
    // already read back above.
    check (midi::keyOf (midi::fromXml (rewritten.get())->event) == midi::keyOf (again->event));
}

/** A control centre with a device's controls, their aliases and the MIDI presets. */
struct Controls
{
    Controls()
    {
        centre.addControllable (pads);
        centre.setFirstCommandTarget (&pads);
        aliases.addAlias ("pads.play", pads.play);
        aliases.addAlias ("pads.fire", pads.fire);
        aliases.addAlias ("pads.hold", pads.priority);
        centre.setAliasTranslator (&aliases);
        std::uint64_t id = 1;
        midi::addBuiltInMidiPresets (presets, id);
    }

    juce::String readAndWrite (const juce::XmlElement& element)
    {
        // A new set for each call keeps the mappings of an earlier reading out of this one.
        core::Ref<midi::MidiEventMappingSet> set (new midi::MidiEventMappingSet (centre));
        set->setPresetRegistry (&presets);
        // Unlike a single event, a mapping set may not refuse an element: false aborts here,
        // whatever the tag or content.
        check (set->readXml (element));
        set->resolvePending();
        juce::XmlElement written ("input-mappings");
        set->writeXml (written);
        return written.toString();
    }

    juce::String readAndWriteOutput (const juce::XmlElement& element)
    {
        // Follows the same steps as the input mappings, but this set is given no preset registry.
        core::Ref<midi::MidiOutMappingSet> set (new midi::MidiOutMappingSet (centre));
        check (set->readXml (element));
        set->resolvePending();
        juce::XmlElement written ("output-mappings");
        set->writeXml (written);
        return written.toString();
    }

    control::ControlCenter centre;
    midi_test::Pads pads;
    control_test::HandMadeAliases aliases;
    control::PresetRegistry<midi::MidiMappingPreset> presets;
};

void checkInputMappings (const juce::XmlElement& element)
{
    static Controls controls;
    // The element itself is not the yardstick, as reading may drop or normalise parts of it. The
    // first writing is, and reading that must reproduce it exactly.
    const auto once = controls.readAndWrite (element);
    const auto twice = controls.readAndWrite (*juce::parseXML (once));
    check (once == twice);

    // Device events are explicit once written: the second writing equals the first.
    const auto output = controls.readAndWriteOutput (element);
    const auto outputAgain = controls.readAndWriteOutput (*juce::parseXML (output));
    check (output == outputAgain);
}

} // namespace midi_mapping_elements_fuzz

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace midi_mapping_elements_fuzz;

    // The channel kinds are static state of ModifierCondition, so they are set once, on the first
    // input, before any condition is read.
    static const bool kindsSet = [] {
        control::ModifierCondition::setChannelKind (1, control::ModifierCondition::logicChannel);
        control::ModifierCondition::setChannelKind (2, control::ModifierCondition::selectorChannel);
        return true;
    }();
    (void) kindsSet;

    // Exactly 65536 bytes still pass. The UTF-8 check must come before the bytes are turned into a
    // string.
    if (size > 65536 || ! vice::isStrictlyValidUtf8 (data, size))
        return 0;

    const auto document = vice::parseXmlFromOutside (vice::stringFromUtf8 (reinterpret_cast<const char*> (data), size));

    if (document == nullptr)
        return 0;

    // The root is tried both as an event and as a set of mappings, its children only as events: a
    // root with three children gives four event checks and one mapping check.
    checkEvent (*document);
    checkInputMappings (*document);

    for (auto* element : document->getChildIterator())
        checkEvent (*element);

    return 0;
}
