// The input set's part of a controller mapping file.
#include "control/AliasTranslator.h"
#include "control/ControlCenter.h"
#include "control/ControlDescription.h"
#include "midi/event/MidiEventXml.h"
#include "midi/mapping/MidiEventMappingSet.h"

namespace midi
{

namespace
{
    /** "0x" and hexadecimal, else decimal; -1 for an empty or unreadable text. */
    int readNumber (const juce::String& text)
    {
        const auto trimmed = text.trim();

        if (trimmed.startsWithIgnoreCase ("0x"))
        {
            // The limit of four digits keeps the result within 0 to 65535, so that no number read
            // can be mistaken for -1. "0x7F" gives 127, while "7F" without the prefix gives -1.
            const auto digits = trimmed.substring (2);
            return digits.isNotEmpty() && digits.length() <= 4 && digits.containsOnly ("0123456789abcdefABCDEF") ? digits.getHexValue32() : -1;
        }

        return trimmed.isNotEmpty() && trimmed.length() <= 4 && trimmed.containsOnly ("0123456789") ? trimmed.getIntValue() : -1;
    }

    // Only the first character after leading blanks counts: "1", "true" and "Yes" are set, while
    // "0", "on" and an empty text are not.
    bool readFlag (const juce::String& text)
    {
        const auto first = text.trimStart()[0];
        return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
    }

    control::AliasTranslator* translatorOf (control::ControlCenter& centre) { return centre.getAliasTranslator(); }
} // namespace

// Also false for an address the control center can't describe, so an unknown control is refused
// like one that takes no input.
bool MidiEventMappingSet::acceptsInput (const control::ControlAddress& address) const
{
    control::ControlDescription description;
    return getControlCenter().describeControl (address, description) && description.isInput();
}

void MidiEventMappingSet::writeXml (juce::XmlElement& element) const
{
    // Channel 0 writes a table without the "channel" attribute, which readTables takes as one for
    // all channels. Channels 1 to 16 are kept at index channel - 1, so channel 0 and channel 1
    // share index 0, and allChannels tells which of the two is meant.
    const auto writeTable = [&] (int channel)
    {
        auto* table = element.createNewChildElement ("fourteenBitsMidiTable");

        if (channel > 0)
            table->setAttribute ("channel", channel);

        for (const auto& [msb, pair] : pairs[(size_t) juce::jmax (0, channel - 1)])
        {
            auto* child = table->createNewChildElement ("pair");
            child->setAttribute ("msb", "0x" + juce::String::toHexString ((int) msb));
            child->setAttribute ("lsb", "0x" + juce::String::toHexString ((int) pair.first));
            child->setAttribute ("reverseOrder", pair.second ? "1" : "0");
        }
    };

    // A table for all channels goes out once, from the first slot. Otherwise each channel that has
    // pairs gets a table of its own. While tableRead is false nothing is written, so a file read
    // back has no table either.
    if (tableRead && allChannels && ! pairs[0].empty())
        writeTable (0);
    else if (tableRead)
        for (int channel = 1; channel <= 16; ++channel)
            if (! pairs[(size_t) channel - 1].empty())
                writeTable (channel);

    auto* translator = translatorOf (getControlCenter());

    for (const auto& [id, mapping] : mappings)
    {
        auto* child = element.createNewChildElement ("mapping");

        if (mapping->getName().isNotEmpty())
            child->setAttribute ("name", mapping->getName());

        auto* events = child->createNewChildElement ("events");
        const auto& entry = mapping->getEntry();

        // Events of another type than MidiEvent are left out. release() is needed because the
        // parent element takes ownership of its children and deletes them.
        for (int i = 0; i < entry.getEventCount(); ++i)
            if (const auto* event = dynamic_cast<const MidiEvent*> (entry.getEvent (i)))
                events->addChildElement (toXml ({ *event, false }).release());

        auto* controls = child->createNewChildElement ("controls");

        // Without a translator the alias is written empty, but there is still one control element
        // per command.
        for (auto command = entry.commandsBegin(); command != entry.commandsEnd(); ++command)
            controls->createNewChildElement ("control")->setAttribute ("alias", translator != nullptr ? translator->getAlias (command->getAddress()) : juce::String());

        auto* preset = child->createNewChildElement ("preset");
        const auto* chosen = mapping->getSettings().getPreset();
        preset->setAttribute ("name", chosen != nullptr ? chosen->getName() : juce::String());
        preset->addChildElement (mapping->getSettings().createParametersXml().release());
    }
}

bool MidiEventMappingSet::readXml (const juce::XmlElement& element)
{
    clear();
    pending.clear();
    readTables (element);

    // A mapping that can't be used is skipped and the rest still load, which is why the result is
    // true in any case.
    for (auto* child : element.getChildWithTagNameIterator ("mapping"))
        readMapping (*child);

    notifyMappingsChanged();
    return true;
}

void MidiEventMappingSet::readTables (const juce::XmlElement& element)
{
    allChannels = false;

    for (auto* table : element.getChildWithTagNameIterator ("fourteenBitsMidiTable"))
    {
        auto channel = 0;

        // A table without the attribute is accepted only while no table has been read. After that
        // it ends the loop, so the tables behind it aren't read either.
        if (table->hasAttribute ("channel"))
        {
            channel = readNumber (table->getStringAttribute ("channel"));

            // Channels outside 1..16 have no table.
            if (! juce::isPositiveAndNotGreaterThan (channel, 16) || channel == 0)
                continue;
        }
        else if (tableRead)
        {
            break;
        }
        else
        {
            allChannels = true;
        }

        // Set before the pairs are looked at: a table without a single usable pair still counts as
        // read.
        tableRead = true;

        for (auto* pair : table->getChildWithTagNameIterator ("pair"))
        {
            const auto msb = readNumber (pair->getStringAttribute ("msb"));
            const auto lsb = readNumber (pair->getStringAttribute ("lsb"));

            // Both numbers must fit into 7 bits, which also rejects the -1 of an unreadable text.
            // On channel 3, msb "0x07" with lsb "0x27" is stored at pairs[2][7] with 39 as its
            // LSB. A repeated msb replaces the earlier pair.
            if (juce::isPositiveAndBelow (msb, 128) && juce::isPositiveAndBelow (lsb, 128) && msb != lsb)
                pairs[(size_t) juce::jmax (0, channel - 1)][(std::uint8_t) msb] = { (std::uint8_t) lsb, readFlag (pair->getStringAttribute ("reverseOrder")) };
        }
    }
}

void MidiEventMappingSet::readMapping (const juce::XmlElement& element)
{
    const auto name = element.getStringAttribute ("name").trim();
    const auto* events = element.getChildByName ("events");

    // Without an "events" element the mapping is dropped here, before its aliases can reach the
    // pending list.
    if (events == nullptr)
        return;

    control::EventMapping entry;

    for (auto* child : events->getChildWithTagNameIterator ("midi"))
        if (const auto event = fromXml (child))
            entry.addEvent (new MidiEvent (event->event));

    auto* translator = translatorOf (getControlCenter());
    const auto* presetElement = element.getChildByName ("preset");

    if (const auto* controls = element.getChildByName ("controls"))
        for (auto* control : controls->getChildWithTagNameIterator ("control"))
        {
            const auto alias = control->getStringAttribute ("alias").trim();
            control::ControlAddress address;

            if (translator != nullptr && translator->findAddress (alias, address))
            {
                // An alias that is found but names a control without input is dropped for good;
                // only an alias that isn't found is kept for later.
                if (acceptsInput (address))
                    entry.addCommand (control::ControlCommand (address));
            }
            else
            {
                // The record copies the entry as read so far: all events, and the controls
                // accepted before this one. It owns a copy of the preset element because
                // resolvePending may run after the file's XML is gone. The -1 marks it as still
                // waiting.
                pending.push_back ({ name, entry, alias, presetElement != nullptr ? std::make_unique<juce::XmlElement> (*presetElement) : nullptr, -1 });
            }
        }

    // The entry has no command when every alias is waiting or was refused; there is nothing to add
    // at this point then.
    if (entry.getCommandCount() == 0 || presetElement == nullptr)
        return;

    // Modifier targets once used the integer presets' names and keys.
    juce::XmlElement preset (*presetElement);

    // The first command decides for the whole mapping. The renaming works on the local copy, as
    // the element read is const, and must be done before the preset is looked up by name.
    if (entry.getFirstCommand()->getAddress().getSpace() == control::ControlAddress::modifierSpace)
    {
        preset.setAttribute ("name", preset.getStringAttribute ("name").replace ("Integer", "Modifier"));

        if (auto* parameters = preset.getChildByName ("parameters"))
            for (auto* parameter : parameters->getChildWithTagNameIterator ("parameter"))
                if (parameter->getStringAttribute ("key") == "integer")
                    parameter->setAttribute ("key", "modifier");
    }

    addFromPresetElement (entry, &preset, name);
}

bool MidiEventMappingSet::addFromPresetElement (const control::EventMapping& entry, const juce::XmlElement* presetElement, const juce::String& name)
{
    if (presetElement == nullptr || presets == nullptr)
        return false;

    // A preset without stored parameters keeps its template's values: the mapping stays.
    mapping::PresetSettings settings;
    settings.readParametersXml (*presetElement);
    const auto* preset = presets->findByName (presetElement->getStringAttribute ("name").trim());

    if (preset == nullptr)
        return false;

    // Set only once the name is known to exist, so that addMapping gets settings with a preset.
    settings.setPreset (preset);

    if (! addMapping (entry, settings, -1))
        return false;

    // Index -1 stands for the last mapping of the entry's target, the one just added.
    setMappingName (entry, -1, name);
    return true;
}

// Can be called repeatedly: records already added are passed over, and those whose alias is still
// unknown keep their -1 and are tried again on the next call.
void MidiEventMappingSet::resolvePending()
{
    ++generation;
    auto* translator = translatorOf (getControlCenter());

    for (auto& record : pending)
    {
        control::ControlAddress address;

        if (record.generation != -1 || translator == nullptr || ! translator->findAddress (record.alias, address) || ! acceptsInput (address))
            continue;

        // A copy, so that a failed attempt leaves the record as it was. Adding to the record
        // itself would pile up one more command with each retry.
        auto entry = record.entry;
        entry.addCommand (control::ControlCommand (address));

        // Only success stamps the record. It stays in the list, and the stamp keeps it from being
        // added twice.
        if (addFromPresetElement (entry, record.preset.get(), record.name))
            record.generation = generation;
    }
}

} // namespace midi
