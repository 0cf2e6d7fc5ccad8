/*
 * Turns the control states arriving on the input pin into MIDI on the output pin. A state first
 * stops what its address was playing, is remembered if the address is mapped, and is then looked
 * up by modifier bits, address and value; the entry found triggers its sequence or sets its
 * display text. A modifier change selects another layer of the table and replays the remembered
 * states. Beside the table the set collects switch-off events, from which start-up and shut-down
 * sequences can be made. The methods call one another with the lock held, so it has to be
 * recursive.
 */
#include "midi/output/MidiOutMappingSet.h"

#include "control/ControlCenter.h"
#include "control/ControlDescription.h"
#include "midi/event/MidiEventKey.h"

namespace midi
{

MidiOutMappingSet::MidiOutMappingSet (control::ControlCenter& centre) : OutputMappingSet (centre)
{
    addInput ("input", input, {});
    addInput ("enablingInput", enablingInput, "on");
    addOutput ("output", output);
    addOutput ("enabledPin", enabledPin);

    // The three names start without a sequence, so sendDeviceEvent does nothing for them until
    // setDeviceEvent fills them.
    for (const auto* name : { "StateRequest", "Startup", "Shutdown" })
        deviceEvents[name] = nullptr;

    centre.addModifiersListener (this);
}

MidiOutMappingSet::~MidiOutMappingSet()
{
    // Unregistering comes first, so that no modifier change is delivered to a set whose table is
    // being emptied; a pending enabledPin update is cancelled with it.
    getControlCenter().removeModifiersListener (this);
    cancelPendingUpdate();
    clear();
}

void MidiOutMappingSet::process (mapping::ChipPin* changed)
{
    if (changed == input)
    {
        if (showingStates)
        {
            const auto state = input->getState();
            // Stops the address even when the new state has no entry of its own; otherwise a
            // running sequence could go on showing the old state.
            stopAddress (state.address);
            handleState (state);
        }
    }
    else if (changed == enablingInput)
    {
        showingStates = enablingInput->get();

        // enabledPin still holds the previous state, so switching on twice sends "Startup" once.
        // The pin goes on before the start-up messages and off only in handleAsyncUpdate, after
        // the shut-down ones, so whatever it switches is on for both.
        if (enablingInput->get() && ! enabledPin->get())
        {
            enabledPin->set (true);
            sendDeviceEvent ("Startup", false);
        }
        else if (! enablingInput->get() && enabledPin->get())
        {
            sendDeviceEvent ("Shutdown", false);
            // After the shutdown messages, which the output pin's own update sends first.
            triggerAsyncUpdate();
        }
    }
}

void MidiOutMappingSet::handleAsyncUpdate()
{
    enabledPin->set (false);
}

// The modifier condition stays as well as the last states, so a newly read table can be replayed
// at the next modifier change.
void MidiOutMappingSet::clear()
{
    const std::scoped_lock scoped (lock);
    table.clear();

    for (auto& [name, sequence] : deviceEvents)
        sequence.reset();

    resetEvents.clear();
    mappedAddresses.clear();
}

// The switch-off form is the same message with value 0: a note sent at 127 is stored at 0.
// Emplacing by key keeps one event when several entries use the same note or controller. Other
// kinds, such as program changes, are passed over.
void MidiOutMappingSet::collectResetEvents (const MidiSequence& sequence)
{
    for (const auto& step : sequence.getSteps())
    {
        const auto& message = step.event.event.getMessage();

        if (message.isNoteOnOrOff() || message.isController() || message.isPitchWheel())
        {
            const auto off = withValue (step.event.event, 0);
            resetEvents.emplace (keyOf (off), off);
        }
    }
}

void MidiOutMappingSet::setEntry (const control::ControlAddress& address, const control::ControlValue& value, bool anyValue,
                                  const MidiSequence& sequence, control::ModifierCondition entryCondition)
{
    const std::scoped_lock scoped (lock);
    auto& entries = table[entryCondition.getBits()][address];
    // Flag and value must both agree for a replacement, so the off and on entries of a mirrored
    // note stand side by side, and an any-value entry can join them.
    std::erase_if (entries, [&] (const Entry& e) { return e.anyValue == anyValue && e.value == value; });

    auto copy = std::make_unique<MidiSequence> (sequence);
    copy->setOutput (output);
    // The stored copy starts with modulus 0 whatever the given sequence had; readMapping sets the
    // wanted one afterwards.
    copy->setModulus (0);
    collectResetEvents (*copy);
    entries.push_back ({ value, anyValue, std::move (copy), nullptr });
    // Exact values first, then the any-value entry, as the lookups expect.
    std::stable_sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b) { return ! a.anyValue && b.anyValue; });
    mappedAddresses.insert (address);
}

void MidiOutMappingSet::setDeviceEvent (const juce::String& name, const MidiSequence& sequence)
{
    const std::scoped_lock scoped (lock);
    auto copy = std::make_unique<MidiSequence> (sequence);
    copy->setOutput (output);
    deviceEvents[name] = std::move (copy);
}

void MidiOutMappingSet::sendDeviceEvent (const juce::String& name, bool immediate)
{
    const std::scoped_lock scoped (lock);

    if (const auto found = deviceEvents.find (name); found != deviceEvents.end() && found->second != nullptr)
        found->second->trigger (immediate);
}

// Visits every layer, not just the one in force, as a sequence begun under an earlier condition
// may still be running.
void MidiOutMappingSet::stopAddress (const control::ControlAddress& address)
{
    const std::scoped_lock scoped (lock);

    for (auto& [bits, byAddress] : table)
        if (const auto found = byAddress.find (address); found != byAddress.end())
            for (auto& entry : found->second)
            {
                if (entry.sequence != nullptr)
                    entry.sequence->reset();

                if (entry.text != nullptr)
                    entry.text->stopScrolling();
            }
}

// The kind of the value decides the search: a String takes the text entry, Normal and Real take
// the any-value entry, and the rest need an equal exact value. A Logic state therefore never falls
// back to the any-value entry, nor a Real one to an exact entry.
const MidiOutMappingSet::Entry* MidiOutMappingSet::findEntry (const Entries& entries, const control::ControlValue& value) const
{
    const auto continuous = value.getKind() == control::ControlValue::Normal || value.getKind() == control::ControlValue::Real;
    const auto isString = value.getKind() == control::ControlValue::String;

    for (const auto& entry : entries)
        if (isString ? entry.text != nullptr : continuous ? entry.anyValue : (! entry.anyValue && entry.value == value && entry.sequence != nullptr))
            return &entry;

    return nullptr;
}

void MidiOutMappingSet::handleState (const control::ControlState& state)
{
    const std::scoped_lock scoped (lock);

    // Remembered before the layer is checked: a control mapped only under a held modifier may
    // change while that modifier is off. Nothing is sent then, but modifierChanged finds the state
    // once the layer comes into force.
    if (mappedAddresses.count (state.address) != 0)
        lastStates.insert_or_assign (state.address, state);

    const auto layer = table.find (condition.getBits());

    if (layer == table.end())
        return;

    const auto entries = layer->second.find (state.address);
    const auto* entry = entries != layer->second.end() ? findEntry (entries->second, state.value) : nullptr;

    if (entry == nullptr)
        return;

    if (entry->text != nullptr)
    {
        const auto* string = state.value.getString();
        entry->text->setText (string != nullptr ? *string : juce::String());
        return;
    }

    // Only a sequence with a variable part takes the number; it must be set before the trigger
    // below, or the previous position would be sent.
    if (entry->sequence->hasVariableValue())
    {
        if (state.value.getKind() == control::ControlValue::Normal)
            entry->sequence->setValue (state.value.getNormal());
        else if (state.value.getKind() == control::ControlValue::Real)
            entry->sequence->setValue (state.value.getReal());
    }

    entry->sequence->trigger (false);
}

void MidiOutMappingSet::modifierChanged (std::uint8_t channel, const control::ControlValue& value)
{
    const std::scoped_lock scoped (lock);
    // Works on a copy, because the old condition is still needed to find the layer to stop. A
    // value of another kind, or one already in force, leaves the copy equal and ends the call
    // without a replay. Selectors are limited to 0 to 7, so 9 counts as 7.
    auto changed = condition;

    if (value.getKind() == control::ControlValue::Logic)
        changed.setLogic (channel, value.getLogic());
    else if (value.getKind() == control::ControlValue::Modifier)
        changed.setSelector (channel, (std::uint8_t) juce::jlimit (0, 7, value.getModifier()));

    if (changed == condition)
        return;

    if (const auto previous = table.find (condition.getBits()); previous != table.end())
        for (const auto& [address, entries] : previous->second)
            stopAddress (address);

    condition = changed;

    // The new layer shows at once: each of its addresses replays its last state.
    if (const auto current = table.find (condition.getBits()); current != table.end())
        for (const auto& [address, entries] : current->second)
            if (const auto last = lastStates.find (address); last != lastStates.end())
                handleState (last->second);
}

// Looks in the layer of the event's own condition, not the one in force. A matching entry for
// logic true is the on side, any other match the off side. The pointers lead into the table, so
// the caller must hold the lock for as long as it uses them.
std::pair<const MidiOutMappingSet::Entry*, const MidiOutMappingSet::Entry*> MidiOutMappingSet::findMirror (const control::ControlAddress& address,
                                                                                                         const MidiEvent& event) const
{
    const Entry* on = nullptr;
    const Entry* off = nullptr;

    if (! event.getMessage().isNoteOnOrOff())
        return { on, off };

    const auto layer = table.find (event.getCondition().getBits());
    const auto entries = layer != table.end() ? layer->second.find (address) : ByAddress::const_iterator();

    // The layer is tested first: without one, the iterator above is a blank that must not be
    // compared.
    if (layer == table.end() || entries == layer->second.end())
        return { on, off };

    for (const auto& entry : entries->second)
        if (entry.sequence != nullptr && entry.sequence->matchesSingle (event))
            (entry.value == control::ControlValue::logic (true) ? on : off) = &entry;

    return { on, off };
}

bool MidiOutMappingSet::hasMirror (const control::ControlAddress& address, const MidiEvent& event) const
{
    const std::scoped_lock scoped (lock);
    const auto [on, off] = findMirror (address, event);
    return on != nullptr && off != nullptr;
}

// An existing note mirror is removed before the control is checked, so it goes even when the
// control turns out not to publish its state. A controller needs one any-value entry; other events
// get two exact ones, value 0 for false and 127 for true.
void MidiOutMappingSet::addMirror (const control::ControlAddress& address, const MidiEvent& event)
{
    removeMirror (address, event);
    control::ControlDescription description;

    if (! getControlCenter().describeControl (address, description) || ! description.isOutput())
        return;

    const auto sequenceOf = [] (const MidiEvent& e, bool anyValue)
    {
        MidiSequence sequence;
        sequence.addEvent ({ e, anyValue }, 0);
        return sequence;
    };

    if (event.getMessage().isController())
    {
        setEntry (address, {}, true, sequenceOf (event, true), event.getCondition());
        return;
    }

    setEntry (address, control::ControlValue::logic (false), false, sequenceOf (withValue (event, 0), false), event.getCondition());
    setEntry (address, control::ControlValue::logic (true), false, sequenceOf (withValue (event, 127), false), event.getCondition());
}

void MidiOutMappingSet::removeMirror (const control::ControlAddress& address, const MidiEvent& event)
{
    const std::scoped_lock scoped (lock);
    const auto [on, off] = findMirror (address, event);

    if (on == nullptr || off == nullptr)
        return;

    // This is the very vector findMirror searched, so the element addresses can be compared with
    // its results.
    auto& entries = table[event.getCondition().getBits()][address];
    std::erase_if (entries, [on = on, off = off] (const Entry& e) { return &e == on || &e == off; });
    // The key is built from the value 0 form, just as collectResetEvents built it.
    resetEvents.erase (keyOf (withValue (event, 0)));
}

std::vector<MidiEvent> MidiOutMappingSet::getResetEvents() const
{
    const std::scoped_lock scoped (lock);
    std::vector<MidiEvent> events;

    for (const auto& [key, event] : resetEvents)
        events.push_back (event);

    return events;
}

std::set<control::ControlAddress> MidiOutMappingSet::getMappedAddresses() const
{
    const std::scoped_lock scoped (lock);
    return mappedAddresses;
}

} // namespace midi
