// The output set's part of a controller mapping file.
#include "control/AliasTranslator.h"
#include "control/ControlCenter.h"
#include "control/ControlDescription.h"
#include "midi/event/MidiEventKey.h"
#include "midi/event/MidiEventXml.h"
#include "midi/output/MidiOutMappingSet.h"

namespace midi
{

namespace
{
    const juce::StringArray deviceEventNames { "StateRequest", "Startup", "Shutdown" };
    const char* const textEntries = "miditext";
} // namespace

// Puts every switch-off event at time 0, in key order. The result is empty while nothing is
// mapped, which is why callers check its size. Reads resetEvents without locking, so the caller
// must hold the lock.
MidiSequence MidiOutMappingSet::makeResetSequence() const
{
    MidiSequence sequence;

    for (const auto& [key, event] : resetEvents)
        sequence.addEvent ({ event, false }, 0);

    return sequence;
}

bool MidiOutMappingSet::readXml (const juce::XmlElement& element)
{
    // Empties the table and the device sequences but not the pending aliases, which are dropped
    // separately below.
    clear();
    const std::scoped_lock scoped (lock);
    pending.clear();
    std::set<juce::String> devicesRead;

    for (auto* deviceEvent : element.getChildWithTagNameIterator ("device-event"))
    {
        const auto name = deviceEvent->getStringAttribute ("name").trim();

        if (! deviceEventNames.contains (name))
            continue;

        // Looping comes only from the sequence's own flag element.
        juce::XmlElement content (*deviceEvent);
        content.removeAttribute ("loop");
        MidiSequence sequence;
        sequence.readXml (content);
        setDeviceEvent (name, sequence);
        // Noted even if the element holds no events, so a file with an empty "Shutdown" keeps it
        // empty instead of getting the reset sequence.
        devicesRead.insert (name);
    }

    auto* translator = getControlCenter().getAliasTranslator();

    for (auto* mapping : element.getChildWithTagNameIterator ("mapping"))
    {
        const auto* control = mapping->getChildByName ("control");
        const auto alias = control != nullptr ? control->getStringAttribute ("alias").trim() : juce::String();
        control::ControlAddress address;

        if (alias.isEmpty())
            continue;

        // An unknown alias is kept with a copy of its element, as the document may be gone by the
        // time resolvePending runs. Generation -1 marks it as unresolved.
        if (translator == nullptr || ! translator->findAddress (alias, address))
            pending.push_back ({ alias, -1, *mapping });
        else
            readMapping (*mapping, address);
    }

    // Must follow the mappings, since reading them is what fills resetEvents. "StateRequest" gets
    // no such substitute.
    const auto reset = makeResetSequence();

    for (const auto* name : { "Shutdown", "Startup" })
        if (reset.size() > 0 && devicesRead.count (name) == 0)
            setDeviceEvent (name, reset);

    return true;
}

// The element must have a "control" child, which is dereferenced unchecked; both callers pass
// elements whose alias was read from it. A duplicate counts as accepted and returns true, so
// resolvePending does not try it again.
bool MidiOutMappingSet::readMapping (const juce::XmlElement& mapping, const control::ControlAddress& address)
{
    const auto& control = *mapping.getChildByName ("control");
    control::ControlDescription description;
    const auto described = getControlCenter().describeControl (address, description);

    // A control that cannot be described is let through; only one known to publish no state is
    // refused.
    if (described && ! description.isOutput())
        return false;

    const auto text = control.getStringAttribute ("value").trim();
    // A percent sign makes this an any-value entry. Its value is not parsed and stays default, so
    // two percent mappings of one control and condition compare as equal.
    const auto percent = text.containsChar ('%');

    const auto condition = readModifierCondition (control);

    if (text.isEmpty() || ! condition)
        return false;

    const auto entryCondition = *condition;

    if (text == textEntries)
    {
        readTextMapping (mapping, address, entryCondition);
        return true;
    }

    control::ControlValue value;

    if (! percent && ! value.parse (text))
        return false;

    const std::scoped_lock scoped (lock);
    auto& entries = table[entryCondition.getBits()][address];

    // The first mapping of a control, value and condition wins.
    if (std::any_of (entries.begin(), entries.end(), [&] (const Entry& e) { return e.anyValue == percent && e.value == value; }))
        return true;

    MidiSequence sequence;

    if (! sequence.readXml (mapping))
        return false;

    setEntry (address, value, percent, sequence, entryCondition);
    // The number before the sign counts only for a control described as Real: "128%" gives 128,
    // "%" and "-5%" give 0, and larger numbers stop at 1048576. For other kinds the modulus is 0.
    const auto modulus = percent && described && description.kind == control::ControlValue::Real
                           ? juce::jlimit (0, 1 << 20, text.upToFirstOccurrenceOf ("%", false, false).trim().getIntValue())
                           : 0;

    // setEntry stored its own copy with modulus 0, so the value has to be set on the entry in the
    // table, not on the local sequence.
    for (auto& entry : table[entryCondition.getBits()][address])
        if (entry.anyValue == percent && entry.value == value)
            entry.sequence->setModulus (modulus);

    return true;
}

// An address has at most one text per condition, and the first one read stays. The entry has a
// null sequence, so code walking the entries must check which of the two it holds.
void MidiOutMappingSet::readTextMapping (const juce::XmlElement& mapping, const control::ControlAddress& address, control::ModifierCondition entryCondition)
{
    const std::scoped_lock scoped (lock);
    auto& entries = table[entryCondition.getBits()][address];

    if (std::any_of (entries.begin(), entries.end(), [] (const Entry& e) { return e.text != nullptr; }))
        return;

    auto text = std::make_unique<MidiText> (output);
    text->readXml (mapping);

    // The clear events are asked for after readXml, once the text knows its settings, and join the
    // switch-off events of the sequences.
    for (const auto& event : text->getClearEvents())
        resetEvents.emplace (keyOf (event), event);

    entries.push_back ({ control::ControlValue (control::ControlValue::String), false, nullptr, std::move (text) });
    mappedAddresses.insert (address);
}

// Can be called repeatedly. A resolved record stays in the list but carries the number of the call
// that resolved it, 1 for the first, and is skipped from then on; the others keep -1 and are tried
// again. Unlike readXml, this insists on a description, so a control not yet described goes on
// waiting.
void MidiOutMappingSet::resolvePending()
{
    const std::scoped_lock scoped (lock);
    ++generation;
    auto* translator = getControlCenter().getAliasTranslator();

    for (auto& record : pending)
    {
        control::ControlAddress address;
        control::ControlDescription description;

        if (record.generation == -1 && translator != nullptr && translator->findAddress (record.alias, address)
            && getControlCenter().describeControl (address, description) && description.isOutput() && readMapping (record.mapping, address))
            record.generation = generation;
    }
}

void MidiOutMappingSet::writeXml (juce::XmlElement& element) const
{
    const std::scoped_lock scoped (lock);
    // A start-up or shut-down the set has none of is written as the one the next reading would
    // give it, so that the file stays the same from one run to the next.
    const auto reset = makeResetSequence();

    for (const juce::String name : { "Shutdown", "Startup", "StateRequest" })
    {
        const auto found = deviceEvents.find (name);
        const auto* sequence = found != deviceEvents.end() ? found->second.get() : nullptr;

        // The reset sequence is only borrowed for writing and is not stored in the set. With no
        // switch-off events, nothing is written for the name.
        if (sequence == nullptr && name != "StateRequest" && reset.size() > 0)
            sequence = &reset;

        if (sequence != nullptr)
        {
            auto* child = element.createNewChildElement ("device-event");
            child->setAttribute ("name", name);
            sequence->writeXml (*child);
        }
    }

    auto* translator = getControlCenter().getAliasTranslator();

    for (const auto& [bits, byAddress] : table)
        for (const auto& [address, entries] : byAddress)
            for (const auto& entry : entries)
            {
                const auto modulus = entry.sequence != nullptr ? entry.sequence->getModulus() : 0;
                // Gives back the forms readMapping accepts: the text marker for a display, "128%"
                // for an any-value entry with modulus 128, "%" for modulus 0, and otherwise the
                // exact value.
                const auto text = entry.text != nullptr ? juce::String (textEntries)
                                : entry.anyValue ? (modulus > 0 ? juce::String (modulus) : juce::String()) + "%"
                                                 : entry.value.toString();
                auto* mapping = element.createNewChildElement ("mapping");
                auto* control = mapping->createNewChildElement ("control");
                control->setAttribute ("alias", translator != nullptr ? translator->getAlias (address) : juce::String());
                control->setAttribute ("value", text);
                // The layer's key is the only record of the condition, as the entries do not carry
                // it, so it is rebuilt from the bits.
                control::ModifierCondition (bits).writeXml (*control);

                if (entry.text != nullptr)
                    entry.text->writeXml (*mapping);
                else
                    entry.sequence->writeXml (*mapping);
            }
}

} // namespace midi
