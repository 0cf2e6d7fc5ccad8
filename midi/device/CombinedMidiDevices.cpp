/*
 * Merges the lists of several back ends by putting the back end's index and a slash before each
 * identifier, and takes that prefix off again to open a device. For example, "24-0" from the
 * second back end is listed as "1/24-0". The layers keep their order from construction on, so an
 * index stays valid as long as this object lives.
 */
#include "midi/device/CombinedMidiDevices.h"

namespace midi
{

CombinedMidiDevices::CombinedMidiDevices (std::vector<std::unique_ptr<MidiDeviceLayer>> backEnds) : layers (std::move (backEnds)) {}

MidiDeviceList CombinedMidiDevices::listInputs()  { return combine (true); }
MidiDeviceList CombinedMidiDevices::listOutputs() { return combine (false); }

MidiDeviceList CombinedMidiDevices::combine (bool inputs)
{
    MidiDeviceList all;

    for (size_t i = 0; i < layers.size(); ++i)
    {
        // Each back end numbers its own repeats; a name repeated across back ends is numbered by
        // the caller, over the whole list.
        const auto prefix = juce::String ((int) i) + "/";

        // An empty group stays empty. With the prefix alone, all ungrouped devices of one back end
        // would share the group "1/" and look like one piece of hardware.
        for (auto& device : inputs ? layers[i]->getInputs() : layers[i]->getOutputs())
            all.push_back ({ device.name, prefix + device.identifier, device.group.isEmpty() ? juce::String() : prefix + device.group });
    }

    return all;
}

MidiDeviceLayer* CombinedMidiDevices::backEndOf (const MidiDeviceEntry& device, MidiDeviceEntry& own) const
{
    const auto index = device.identifier.upToFirstOccurrenceOf ("/", false, false);

    // Text without a slash comes back whole from upToFirstOccurrenceOf, so "12" would pass as an
    // index if the slash were not tested. The empty test is needed because containsOnly accepts an
    // empty string.
    if (! index.containsOnly ("0123456789") || index.isEmpty() || ! device.identifier.containsChar ('/'))
        return nullptr;

    const auto i = (size_t) index.getIntValue();

    if (i >= layers.size())
        return nullptr;

    // Only the first slash is cut at, so an identifier with slashes of its own survives: "1/a/b"
    // gives "a/b".
    own = { device.name, device.identifier.fromFirstOccurrenceOf ("/", false, false), device.group.fromFirstOccurrenceOf ("/", false, false) };
    return layers[i].get();
}

std::unique_ptr<MidiInputPort> CombinedMidiDevices::openInputDevice (const MidiDeviceEntry& device, MidiInputPort::Callback& callback)
{
    MidiDeviceEntry own;
    auto* layer = backEndOf (device, own);
    return layer != nullptr ? layer->openInput (own, callback) : nullptr;
}

std::unique_ptr<MidiOutputPort> CombinedMidiDevices::openOutputDevice (const MidiDeviceEntry& device)
{
    MidiDeviceEntry own;
    auto* layer = backEndOf (device, own);
    return layer != nullptr ? layer->openOutput (own.name) : nullptr;
}

} // namespace midi
