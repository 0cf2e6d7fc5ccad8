/*
 * Holds a device's input mappings and runs arriving events through the ones that match. Each
 * mapping has an id, and two indexes lead to it: keyIndex from the key of an event, targetIndex
 * from an entry to its ids in order. Adding and removing must keep both in step with the list of
 * mappings, as well as the shared keys and the auto mirrors. An event runs the mappings of its own
 * key first; when there are none and it carries a modifier condition, those of the plain event are
 * tried. Afterwards the same control's other targets have their take-over stamp reset.
 */
#include "midi/mapping/MidiEventMappingSet.h"

#include "control/ControlCenter.h"
#include "control/MappingPreset.h"
#include "midi/event/MidiEventKey.h"
#include "midi/input/MidiIn.h"

#include <algorithm>

namespace midi
{

namespace
{
    // Null for a null pointer as well as for an event of another kind, so callers test the result
    // once.
    const MidiEvent* asMidi (const control::Event* event) { return dynamic_cast<const MidiEvent*> (event); }

    // The keys under which an entry stands in keyIndex. Adding and removing both use it, so that
    // what one enters the other finds again; events that are not MIDI have no key and are left
    // out.
    std::vector<std::uint32_t> keysOf (const control::EventMapping& entry)
    {
        std::vector<std::uint32_t> keys;

        for (int i = 0; i < entry.getEventCount(); ++i)
            if (const auto* event = asMidi (entry.getEvent (i)))
                keys.push_back (keyOf (*event));

        return keys;
    }

    // setTakeOverForAll compares this with the preset's name, so the two must stay spelt alike.
    const juce::String directFaderPreset = "Direct Fader/Knob";
} // namespace

MidiEventMappingSet::MidiEventMappingSet (control::ControlCenter& centre) : EventMappingSet (centre)
{
    addInput ("input", input, {});
    addInput ("inputModifiersOnly", inputModifiersOnly, {});
    addInput ("noTakeOver", noTakeOver, {});
    addInput ("allTakeOver", allTakeOver, {});
    scratch.reserve (5);
}

MidiEventMappingSet::~MidiEventMappingSet() = default;

void MidiEventMappingSet::process (mapping::ChipPin* changed)
{
    if (changed == input)
        processEvent (input->get(), false);
    else if (changed == inputModifiersOnly)
        processEvent (inputModifiersOnly->get(), true);
    else if (changed == allTakeOver || changed == noTakeOver)
    {
        // Two pins share this branch: a change on allTakeOver switches take-over on, one on
        // noTakeOver switches it off, whatever value the pin carries.
        setTakeOverForAll (changed == allTakeOver);
        notifyMappingsChanged();
    }
}

// Tables -----------------------------------------------------------------------------------------

MidiMapping* MidiEventMappingSet::findById (int id) const
{
    const auto found = std::find_if (mappings.begin(), mappings.end(), [id] (const auto& m) { return m.first == id; });
    return found != mappings.end() ? found->second.get() : nullptr;
}

// Answers 0 when there is no such mapping. A negative index means the last one: with the ids 4, 7
// and 9, index -1 gives 9, index 1 gives 7 and index 3 gives 0.
int MidiEventMappingSet::idAt (const control::EventMapping& entry, int index) const
{
    const auto found = targetIndex.find (entry);

    if (found == targetIndex.end() || found->second.empty())
        return 0;

    const auto& ids = found->second;
    return index < 0 ? ids.back() : (juce::isPositiveAndBelow (index, (int) ids.size()) ? ids[(size_t) index] : 0);
}

int MidiEventMappingSet::indexOfId (const MidiMapping& mapping, int id) const
{
    const auto found = targetIndex.find (mapping.getEntry());

    if (found == targetIndex.end())
        return 0;

    return (int) (std::find (found->second.begin(), found->second.end(), id) - found->second.begin());
}

std::vector<int> MidiEventMappingSet::idsOfKey (std::uint32_t key) const
{
    std::vector<int> ids;
    const auto [first, last] = keyIndex.equal_range (key);

    for (auto it = first; it != last; ++it)
        ids.push_back (it->second);

    return ids;
}

// To be called after each change of keyIndex for the key. With two mappings on one event the key
// counts as shared; when one of them goes, the count falls to 1 and the key leaves the set.
void MidiEventMappingSet::recountKey (std::uint32_t key)
{
    if (keyIndex.count (key) >= 2)
        sharedKeys.insert (key);
    else
        sharedKeys.erase (key);
}

bool MidiEventMappingSet::addMapping (const control::EventMapping& entry, const mapping::PresetSettings& settings, int index)
{
    auto mapping = MidiMapping::build (entry, settings, &EventMappingSet::dispatchCommand, this);

    // Tested before any table is touched, so a mapping that cannot be built leaves the set as it
    // was and tells no listener.
    if (mapping == nullptr)
        return false;

    const auto id = ++lastId;
    mappings.emplace_back (id, mapping);

    for (const auto key : keysOf (entry))
    {
        keyIndex.emplace (key, id);
        recountKey (key);
    }

    auto& ids = targetIndex[entry];
    // A negative index adds at the end, and one past the end is brought back to it: index 5 in a
    // list of two inserts at position 2.
    const auto at = index < 0 || ids.empty() ? ids.end() : ids.begin() + juce::jmin (index, (int) ids.size());
    ids.insert (at, id);
    registerAutoMirror (entry, settings);
    notifyMappingsChanged();
    return true;
}

void MidiEventMappingSet::registerAutoMirror (const control::EventMapping& entry, const mapping::PresetSettings& settings)
{
    const auto* event = asMidi (entry.getFirstEvent());

    // A mirror needs one event to light and one control to follow, so combinations and group
    // commands have none.
    if (entry.getEventCount() != 1 || entry.getCommandCount() != 1 || event == nullptr || ! settings.hasAutoMirrorMidiOut())
        return;

    // There is one mirror for each event key, and the latest registration replaces the one before.
    // A choice of off is stored too, so that whoever follows the table can see it and take the
    // mirror back.
    autoMirrors[keyOf (*event)] = AutoMirror { entry.getFirstCommand()->getAddress(), std::make_unique<MidiEvent> (*event), settings.getAutoMirrorMidiOut() };
}

void MidiEventMappingSet::removeById (int id)
{
    const auto* mapping = findById (id);

    if (mapping == nullptr)
        return;

    // Copied up front, as the keys are needed for the mirrors and for keyIndex alike.
    const auto keys = keysOf (mapping->getEntry());

    for (const auto key : keys)
        autoMirrors.erase (key);

    if (auto found = targetIndex.find (mapping->getEntry()); found != targetIndex.end())
        std::erase (found->second, id);

    for (const auto key : keys)
    {
        const auto [first, last] = keyIndex.equal_range (key);

        // Several mappings may stand under one key, so the pair with this id is picked out;
        // erasing by key would lose the others.
        if (const auto pair = std::find_if (first, last, [id] (const auto& p) { return p.second == id; }); pair != last)
            keyIndex.erase (pair);

        recountKey (key);
    }

    // Last, because the entry read above belongs to the mapping and may go with it.
    std::erase_if (mappings, [id] (const auto& m) { return m.first == id; });
}

bool MidiEventMappingSet::removeMapping (const control::EventMapping& entry, int index)
{
    const auto id = idAt (entry, index);
    removeById (id);
    notifyMappingsChanged();
    return id != 0;
}

void MidiEventMappingSet::unmapEvent (const control::Event& event)
{
    if (const auto* midiEvent = asMidi (&event))
        for (const auto id : idsOfKey (keyOf (*midiEvent)))
            removeById (id);

    notifyMappingsChanged();
}

int MidiEventMappingSet::countMappings (const control::EventMapping& entry) const
{
    const auto found = targetIndex.find (entry);
    return found != targetIndex.end() ? (int) found->second.size() : 0;
}

bool MidiEventMappingSet::getMapping (control::EventMapping& entry, int index) const
{
    const auto* mapping = findById (idAt (entry, index));

    if (mapping == nullptr)
        return false;

    entry = mapping->getEntry();
    return true;
}

bool MidiEventMappingSet::setMappingOptions (const control::EventMapping& entry, int index, const mapping::PresetSettings& settings)
{
    auto* mapping = findById (idAt (entry, index));
    const auto rebuilt = mapping != nullptr && mapping->rebuild (settings);

    // The mirror choice is part of the settings, so it is registered again, but not when the
    // rebuild failed.
    if (rebuilt)
        registerAutoMirror (mapping->getEntry(), settings);

    notifyMappingsChanged();
    return rebuilt;
}

bool MidiEventMappingSet::getMappingOptions (const control::EventMapping& entry, int index, mapping::PresetSettings& settings) const
{
    const auto* mapping = findById (idAt (entry, index));

    if (mapping == nullptr)
        return false;

    settings = mapping->getSettings();
    return true;
}

bool MidiEventMappingSet::setMappingName (const control::EventMapping& entry, int index, const juce::String& name)
{
    auto* mapping = findById (idAt (entry, index));

    if (mapping != nullptr)
        mapping->setName (name);

    notifyMappingsChanged();
    return mapping != nullptr;
}

juce::String MidiEventMappingSet::getMappingName (const control::EventMapping& entry, int index) const
{
    const auto* mapping = findById (idAt (entry, index));
    return mapping != nullptr ? mapping->getName() : juce::String();
}

bool MidiEventMappingSet::isModifierEvent (const control::Event& event) const
{
    const auto* midiEvent = asMidi (&event);

    if (midiEvent == nullptr)
        return false;

    const auto ids = idsOfKey (keyOf (*midiEvent));
    return std::any_of (ids.begin(), ids.end(), [this] (int id) { return findById (id)->getEntry().isModifierMapping(); });
}

bool MidiEventMappingSet::findMappingsOfEvent (const control::Event& event, std::vector<std::pair<control::EventMapping, int>>& found) const
{
    // Adds to the list without clearing it, and the answer tells whether the list holds anything
    // at the end. Pass an empty list to learn whether this event is mapped.
    if (const auto* midiEvent = asMidi (&event))
        for (const auto id : idsOfKey (keyOf (*midiEvent)))
        {
            const auto* mapping = findById (id);
            found.emplace_back (mapping->getEntry(), indexOfId (*mapping, id));
        }

    return ! found.empty();
}

std::vector<MidiEvent> MidiEventMappingSet::getSharedEvents() const
{
    std::vector<MidiEvent> events;

    for (const auto key : sharedKeys)
        events.push_back (eventOfKey (key));

    return events;
}

std::vector<core::Ref<MidiMapping>> MidiEventMappingSet::getMappings() const
{
    std::vector<core::Ref<MidiMapping>> list;

    for (const auto& [id, mapping] : mappings)
        list.push_back (mapping);

    return list;
}

void MidiEventMappingSet::clear()
{
    mappings.clear();
    keyIndex.clear();
    targetIndex.clear();
    sharedKeys.clear();
    // Mirrors belong to mappings: none may outlive them.
    autoMirrors.clear();

    for (auto& channel : pairs)
        channel.clear();

    // With the flag left on and the pairs gone, applyFourteenBitTable would give the device no
    // pairs at all instead of the default ones.
    tableRead = allChannels = false;
    notifyMappingsChanged();
}

// 14-bit table -----------------------------------------------------------------------------------

void MidiEventMappingSet::addFourteenBitPair (int channel, int msb, int lsb, bool reverseOrder)
{
    // Channel 0 is allowed and stands for all channels; 1 to 16 are the single ones. Numbers out
    // of range are dropped without marking the table as read.
    if (! juce::isPositiveAndNotGreaterThan (channel, 16) || ! juce::isPositiveAndBelow (msb, 128) || ! juce::isPositiveAndBelow (lsb, 128))
        return;

    tableRead = true;
    allChannels = allChannels || channel == 0;
    // Channels 0 and 1 both use slot 0, channel 16 uses slot 15. A second pair for the same msb
    // replaces the first.
    pairs[(size_t) juce::jmax (0, channel - 1)][(std::uint8_t) msb] = { (std::uint8_t) lsb, reverseOrder };
}

void MidiEventMappingSet::applyFourteenBitTable (MidiIn& device) const
{
    device.clearPairs();

    for (int channel = 1; channel <= 16; ++channel)
    {
        // Without a table of its own the device gets the usual MIDI pairing on each channel:
        // controllers 0 to 31 with 32 to 63, so 7 goes with 39.
        if (! tableRead)
        {
            for (int msb = 0; msb < 32; ++msb)
                device.addPair (channel, msb, msb + 32, false);

            continue;
        }

        // Once a pair for channel 0 has been read, the pairs in slot 0 serve all sixteen channels.
        for (const auto& [msb, pair] : pairs[allChannels ? 0 : (size_t) channel - 1])
            device.addPair (channel, msb, pair.first, pair.second);
    }
}

// Processing -------------------------------------------------------------------------------------

bool MidiEventMappingSet::isPriorityTarget (const control::ControlAddress& address)
{
    return address.getSpace() == control::ControlAddress::controlSpace && (int) address.getFamily() == priorityFamily
        && (int) address.getControl() == priorityControl;
}

void MidiEventMappingSet::processEvent (const control::Event& event)
{
    if (const auto* midiEvent = asMidi (&event))
        processEvent (*midiEvent, false);
}

void MidiEventMappingSet::feed (MidiMapping& mapping, const MidiEvent& event, std::set<control::ControlAddress>& touched)
{
    // Held by a reference while it runs: a command it dispatches may remove it.
    const core::Ref<MidiMapping> running (&mapping);
    running->feed (event);
    // Noted even when the graph made no command: the event had a mapping, so the fallback to the
    // plain event must not run.
    touched.insert (running->getTarget());
}

// Orders a priority target against the other mappings of the same event. Take the ids 3 and 8,
// with 8 on the priority target: on a press 8's command is dispatched here before 3 runs, and on a
// release it is handed back for the caller to dispatch after 3. So 3 runs while the priority
// control is on both times. With fewer than two mappings there is nothing to order, and skippedId
// stays 0.
std::optional<std::pair<MidiMapping*, control::ControlCommand>> MidiEventMappingSet::probePriority (const std::vector<int>& ids, const MidiEvent& event,
                                                                                                   std::set<control::ControlAddress>& touched, int& skippedId)
{
    skippedId = 0;

    if (ids.size() < 2)
        return std::nullopt;

    for (const auto id : ids)
    {
        auto* mapping = findById (id);

        if (! isPriorityTarget (mapping->getTarget()))
            continue;

        // The probe has run the graph once: the command it made is dispatched, never a second run.
        const auto command = mapping->probe (event);
        skippedId = id;
        touched.insert (mapping->getTarget());

        // Switching on takes effect at once, ahead of the others. Any other real command is held
        // back, and an empty one is dropped; in all three cases skippedId keeps the caller from
        // running this graph again.
        if (command.getAction().getType() == control::ControlAction::setLogicType && command.getAction().getValue().getLogic())
        {
            mapping->dispatch (command);
            return std::nullopt;
        }

        if (command.getAction().getType() != control::ControlAction::noType)
            return std::pair { mapping, command };

        return std::nullopt;
    }

    return std::nullopt;
}

void MidiEventMappingSet::processEvent (const MidiEvent& event, bool modifiersOnly)
{
    std::set<control::ControlAddress> touched;
    const auto ids = idsOfKey (keyOf (event));
    int probedId = 0;
    const auto heldBack = modifiersOnly ? std::nullopt : probePriority (ids, event, touched, probedId);

    for (const auto id : ids)
    {
        auto* mapping = findById (id);

        // The id list was made before anything ran, and a command dispatched by an earlier mapping
        // may have removed a later one, hence the test for null.
        if (id != probedId && mapping != nullptr && (! modifiersOnly || mapping->getEntry().isModifierMapping()))
            feed (*mapping, event, touched);
    }

    if (heldBack)
        heldBack->first->dispatch (heldBack->second);

    // A target in the set means that a mapping of the event's own key ran, so the plain event is
    // not tried.
    if (! touched.empty())
    {
        releaseOthers (event, touched);
        return;
    }

    // An event without a condition is already the plain one, and on the modifiers-only way the
    // plain mappings must stay silent.
    if (! modifiersOnly && ! event.getCondition().isEmpty() && fallBack (event, touched))
        releaseOthers (event, touched);
}

bool MidiEventMappingSet::fallBack (const MidiEvent& event, std::set<control::ControlAddress>& touched)
{
    // The same event with its condition removed has a different key, under which the mappings made
    // without a modifier are found.
    auto plain = event;
    plain.setCondition ({});
    const auto plainKey = keyOf (plain);
    const auto ids = idsOfKey (plainKey);
    int probedId = 0;
    const auto heldBack = probePriority (ids, plain, touched, probedId);

    for (const auto id : ids)
    {
        auto* mapping = findById (id);

        if (id == probedId || mapping == nullptr)
            continue;

        // A combination mapping whose other event is mapped under the modifier in force belongs to
        // that layer: the fallback stops there.
        for (const auto key : keysOf (mapping->getEntry()))
        {
            if (key == plainKey)
                continue;

            // Say a mapping combines plain events A and B, and A arrives under a modifier: B is
            // given that modifier's condition, and if keyIndex knows the result, the fallback ends
            // with false.
            auto other = eventOfKey (key);
            other.setCondition (event.getCondition());

            if (keyIndex.count (keyOf (other)) > 0)
                return false;
        }

        feed (*mapping, plain, touched);
    }

    if (heldBack)
        heldBack->first->dispatch (heldBack->second);

    return true;
}

void MidiEventMappingSet::releaseOthers (const MidiEvent& event, const std::set<control::ControlAddress>& touched)
{
    const auto control = controlOfKey (keyOf (event));

    // The whole index is searched because one control can stand under several keys, such as one
    // for each modifier condition, and equal_range would find a single key.
    for (const auto& [key, id] : keyIndex)
        if (controlOfKey (key) == control)
            scratch.push_back (findById (id));

    // A target this event did not drive loses its stamp, while those in touched keep theirs.
    for (const auto& mapping : scratch)
        if (touched.count (mapping->getTarget()) == 0)
            getControlCenter().resetTakeOverStamp (mapping->getTarget());

    // The list is a member used again for the next event, so it must be left empty.
    scratch.clear();
}

void MidiEventMappingSet::setTakeOverForAll (bool on)
{
    for (const auto& [id, mapping] : mappings)
    {
        const auto* preset = mapping->getSettings().getPreset();

        if (preset == nullptr || preset->getName() != directFaderPreset)
            continue;

        // Changed on a copy and handed to rebuild, which makes the mapping anew from it. The whole
        // "action-0" group is replaced, while the other parameter groups keep their values.
        auto settings = mapping->getSettings();
        auto parameters = settings.getParameters();
        parameters["action-0"] = { { "action", on ? "SetNormalTakeOver" : "SetNormal" } };
        settings.setParameters (parameters);
        mapping->rebuild (settings);
    }
}

} // namespace midi
