/*
 * Keeps the set of MIDI inputs in step with the devices found and passes their events on to
 * receivers. A timer runs the scan, which makes and deletes inputs and, after a change, sets the
 * name list on the output pin asynchronously. Registering a name's first receiver starts its input
 * and removing the last one stops it. Events come back through the router, whose lock guards only
 * the receiver entries; the lists of inputs and names have no lock and belong to the message
 * thread.
 */
#include "midi/input/MidiInputs.h"

#include <algorithm>

namespace midi
{

namespace
{
    constexpr int scanPeriodMs = 500;
    // The status byte of active sensing, a keep-alive that devices repeat; the router drops it
    // before taking its lock.
    constexpr std::uint8_t activeSense = 0xfe;

    bool anyMatches (const std::vector<juce::String>& listed, const juce::String& name)
    {
        return std::any_of (listed.begin(), listed.end(), [&] (const juce::String& e) { return MidiInputs::matchesListedName (name, e); });
    }
} // namespace

MidiInputs::MidiInputs (MidiDeviceLayer& d) : devices (d)
{
    addOutput ("midiInputs", midiInputsPin);
}

MidiInputs::~MidiInputs()
{
    // The timer and the pending update both call into this object, so they end before the inputs
    // go.
    stopTimer();
    cancelPendingUpdate();

    // Iterates over a copy, because deleteInput takes the name out of openNames.
    for (const auto& name : juce::StringArray (openNames))
        deleteInput (name);
}

void MidiInputs::setAutoOpen (bool shouldOpen)
{
    autoOpen = shouldOpen;
    scan();
    // The timer runs with auto-open off too, since required inputs are made by the scan.
    startTimer (scanPeriodMs);
}

void MidiInputs::addRequiredInput (const juce::String& name)
{
    // Only noted here; the input itself is made by the next scan.
    requiredNames.push_back (name);
}

void MidiInputs::excludeInput (const juce::String& name)
{
    excludedNames.push_back (name);

    // Only an input of exactly this name brings the scan forward; a numbered one such as "Foo (2)"
    // waits for a later scan.
    if (getInput (name) != nullptr)
        scan();
}

core::Ref<MidiIn> MidiInputs::getInput (const juce::String& name) const
{
    if (name.isEmpty())
        return {};

    const auto found = std::find_if (inputs.begin(), inputs.end(), [&] (const auto& input) { return input->getName() == name; });
    return found != inputs.end() ? *found : core::Ref<MidiIn> {};
}

bool MidiInputs::matchesListedName (const juce::String& name, const juce::String& listed)
{
    if (name == listed)
        return true;

    if (! name.startsWith (listed))
        return false;

    // For "VST MIDI (2)" against "VST MIDI" the rest is "(2)" after trimming, a match; "VST MIDI
    // 2" leaves "2", which has no brackets and fails.
    const auto rest = name.substring (listed.length()).trim();
    return rest.startsWithChar ('(') && rest.endsWithChar (')');
}

juce::String MidiInputs::stripDuplicateNumber (const juce::String& name)
{
    const auto open = name.lastIndexOfChar ('(');
    const auto close = open >= 0 ? name.indexOfChar (open, ')') : -1;

    if (close < 0)
        return name;

    const auto bracketed = name.substring (open, close + 1);
    const auto number = bracketed.substring (1, bracketed.length() - 1);

    // Turning the text into a number and back must give the same text: "(2)" does, while "(x)"
    // becomes "(0)" and "(02)" becomes "(2)", so those names stay whole.
    if (bracketed != "(" + juce::String (number.getIntValue()) + ")")
        return name;

    return name.substring (0, open).trimEnd();
}

void MidiInputs::scan()
{
    const auto found = devices.getInputs();
    bool changed = false;

    // Required inputs are made under their exact name without looking at the found devices, so
    // receivers can register before the device is plugged in.
    for (const auto& name : requiredNames)
        if (getInput (name) == nullptr)
        {
            createInput (name);
            changed = true;
        }

    if (autoOpen)
    {
        // The lookup by name also keeps a second input from being made when the found list repeats
        // a name.
        for (const auto& device : found)
            if (getInput (device.name) == nullptr && ! isExcluded (device.name))
            {
                createInput (device.name);
                changed = true;
            }

        // Deleting changes inputs, so the loop runs over a copy; its references also keep each
        // input alive until the loop is done with it.
        for (const auto& input : std::vector<core::Ref<MidiIn>> (inputs))
        {
            const auto& name = input->getName();
            const auto* listed = findDevice (found, name);

            // A required input stays even when its device is missing, excluded or replaced. The
            // null test must come before isReplaced, which dereferences the entry.
            if (! isRequired (name) && (listed == nullptr || isExcluded (name) || isReplaced (*input, *listed)))
            {
                deleteInput (name);
                changed = true;
            }
        }
    }

    if (changed)
        triggerAsyncUpdate();
}

// Unplugging the first of two devices of one name gives the second one that name: an input that
// opened the first must not stand for it. The next scan makes a new input for the device.
bool MidiInputs::isReplaced (const MidiIn& input, const MidiDeviceEntry& listed)
{
    // An input with an empty identifier never counts as replaced.
    return input.getDeviceIdentifier().isNotEmpty() && input.getDeviceIdentifier() != listed.identifier;
}

// Numbered names match as well: with "Foo" required, an input "Foo (2)" is also kept.
bool MidiInputs::isRequired (const juce::String& name) const { return anyMatches (requiredNames, name); }
bool MidiInputs::isExcluded (const juce::String& name) const { return anyMatches (excludedNames, name); }

void MidiInputs::createInput (const juce::String& name)
{
    // The new input gets the router for its events but is not started here. Both lists are
    // appended to together, so openNames keeps the order of inputs.
    inputs.push_back (new MidiIn (devices, name, router));
    openNames.add (name);
}

void MidiInputs::deleteInput (const juce::String& name)
{
    // This reference keeps the input alive until the function returns. The name's receivers are
    // dropped with it and must register again with a later input of that name.
    const auto input = getInput (name);
    std::erase (inputs, input);
    openNames.removeString (name);
    router.removeInput (input);
    // The input, with its device, goes with the last reference, here outside the router's lock.
}

bool MidiInputs::addCallback (const juce::String& name, MidiInCallback* receiver)
{
    const auto input = getInput (name);

    if (input == nullptr)
        return false;

    // The router has released its lock by the time the input starts. The result tells that the
    // input exists, not that its device started.
    if (router.add (input, receiver))
        input->start();

    return true;
}

void MidiInputs::removeCallback (const juce::String& name, MidiInCallback* receiver)
{
    if (const auto input = getInput (name); input != nullptr && router.remove (input, receiver))
        input->stop();
}

bool MidiInputs::startInput (const juce::String& name, bool pairHiResControllers)
{
    const auto input = getInput (name);

    if (input == nullptr)
        return false;

    // Set before the start, so that the first events already follow the chosen pairing.
    input->setFourteenBit (pairHiResControllers);
    return input->start();
}

bool MidiInputs::stopInput (const juce::String& name)
{
    const auto input = getInput (name);

    if (input == nullptr)
        return false;

    input->stop();
    return true;
}

bool MidiInputs::Routing::add (const core::Ref<MidiIn>& input, MidiInCallback* receiver)
{
    const std::scoped_lock scoped (lock);
    const auto& name = input->getName();
    const auto sameName = [&] (const Entry& e) { return e.input->getName() == name; };

    // Registering the same receiver twice for a name changes nothing and returns false, so the
    // input is not started again.
    if (std::any_of (entries.begin(), entries.end(), [&] (const Entry& e) { return sameName (e) && e.receiver == receiver; }))
        return false;

    // Must be worked out before the insertion, after which the name would always be found.
    const auto first = std::none_of (entries.begin(), entries.end(), sameName);
    // Kept in name order, a name's entries in the order they came.
    const auto after = std::find_if (entries.begin(), entries.end(), [&] (const Entry& e) { return name < e.input->getName(); });
    // With entries for A, C, C, a new B goes before the first C and a new C goes to the end.
    entries.insert (after, { input, receiver });
    return first;
}

bool MidiInputs::Routing::remove (const core::Ref<MidiIn>& input, MidiInCallback* receiver)
{
    // Declared before the lock, so it is destroyed after the unlock and a last reference is not
    // released under the lock.
    std::vector<Entry> removed;
    const std::scoped_lock scoped (lock);
    const auto& name = input->getName();
    const auto found = std::find_if (entries.begin(), entries.end(), [&] (const Entry& e) { return e.input->getName() == name && e.receiver == receiver; });

    if (found == entries.end())
        return false;

    removed.push_back (*found);
    entries.erase (found);
    return std::none_of (entries.begin(), entries.end(), [&] (const Entry& e) { return e.input->getName() == name; });
}

void MidiInputs::Routing::removeInput (const core::Ref<MidiIn>& input)
{
    if (input == nullptr)
        return;

    // Released after the lock: the last reference of an input closes its device.
    std::vector<Entry> removed;
    const std::scoped_lock scoped (lock);
    const auto& name = input->getName();

    for (auto it = entries.begin(); it != entries.end();)
    {
        if (it->input->getName() == name)
        {
            removed.push_back (*it);
            it = entries.erase (it);
        }
        else
        {
            ++it;
        }
    }
}

void MidiInputs::Routing::handleIncomingEvent (const juce::String& source, const MidiEvent& event)
{
    const auto& message = event.getMessage();
    // An empty message gets status 0 and so passes as a non-system message.
    const auto status = message.getRawDataSize() > 0 ? message.getRawData()[0] : 0;

    if (status == activeSense)
        return;

    const std::scoped_lock scoped (lock);
    // System messages start at 0xf0: a note-on, 0x90, goes to every receiver of an open source, a
    // clock, 0xf8, only to those that do not ignore system messages.
    const auto isSystem = status >= 0xf0;

    for (const auto& entry : entries)
        if (entry.input->getName() == source && entry.input->isOpen() && ! (isSystem && entry.receiver->ignoresSystemMessages()))
            entry.receiver->handleIncomingEvent (source, event);
}

} // namespace midi
