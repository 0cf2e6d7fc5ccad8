/*
 * Lists, opens and pairs devices on top of the back end's virtual list and open methods. Each
 * lookup by name takes a fresh list and numbers its repeats first, so a name matches only in its
 * numbered form. Pairing relies on the group first and on the wording of the name second.
 */
#include "midi/device/MidiDeviceLayer.h"

namespace midi
{

MidiDeviceList MidiDeviceLayer::getInputs()
{
    auto devices = listInputs();
    numberRepeatedNames (devices);
    return devices;
}

MidiDeviceList MidiDeviceLayer::getOutputs()
{
    auto devices = listOutputs();
    numberRepeatedNames (devices);
    return devices;
}

std::unique_ptr<MidiInputPort> MidiDeviceLayer::openInput (const juce::String& name, MidiInputPort::Callback& callback)
{
    // The entry found points into this list, which therefore has to outlive the call that opens
    // the device.
    const auto devices = getInputs();
    const auto* device = findDevice (devices, name);
    return device != nullptr ? openInputDevice (*device, callback) : nullptr;
}

std::unique_ptr<MidiOutputPort> MidiDeviceLayer::openOutput (const juce::String& name)
{
    const auto devices = getOutputs();
    const auto* device = findDevice (devices, name);
    return device != nullptr ? openOutputDevice (*device) : nullptr;
}

namespace
{
    /** The name with its last characters replaced when they read `ending` in one of its three cases. */
    std::optional<juce::String> replaceEnding (const juce::String& name, const juce::String& ending, const juce::String& replacement)
    {
        const auto tail = name.getLastCharacters (ending.length());
        const auto stem = name.dropLastCharacters (ending.length());

        // For " in" the three endings tried are " in", " IN" and " In", the last built by raising
        // only the letter after the space.
        for (const auto& [from, to] : { std::pair { ending, replacement }, { ending.toUpperCase(), replacement.toUpperCase() },
                                        { " " + ending.substring (1, 2).toUpperCase() + ending.substring (2),
                                          " " + replacement.substring (1, 2).toUpperCase() + replacement.substring (2) } })
            if (tail == from)
                return stem + to;

        return std::nullopt;
    }
} // namespace

juce::String MidiDeviceLayer::getPairedOutputName (const juce::String& inputName)
{
    auto renamed = replaceEnding (inputName, " in", " out");

    if (! renamed)
        renamed = replaceEnding (inputName, " input", " output");

    const auto inputs = getInputs();

    // An input that is not listed, or has no group, skips to the renamed guess at the end.
    if (const auto* input = findDevice (inputs, inputName); input != nullptr && input->group.isNotEmpty())
    {
        // A device of several ports pairs each input with the output of its name, else with the
        // output in the same place among the group's outputs: feedback for port 2 goes to port 2.
        const auto outputs = getOutputs();
        std::vector<const MidiDeviceEntry*> groupOutputs;
        int position = 0;

        for (const auto& output : outputs)
            if (output.group == input->group)
                groupOutputs.push_back (&output);

        for (const auto* output : groupOutputs)
            if (renamed && output->name == *renamed)
                return output->name;

        // Counts the group's inputs listed before this one; comparing addresses works because
        // input points into the same list.
        for (const auto& other : inputs)
            if (&other == input)
                break;
            else if (other.group == input->group)
                ++position;

        // With fewer outputs than inputs the last output is shared: the third input has position
        // 2, and with two outputs it takes index 1.
        if (! groupOutputs.empty())
            return groupOutputs[(size_t) juce::jmin (position, (int) groupOutputs.size() - 1)]->name;
    }

    // This guess is not checked against the outputs, so the name returned may belong to no device.
    return renamed.value_or (inputName);
}

double MidiDeviceLayer::now() noexcept
{
    return juce::Time::getMillisecondCounterHiRes() * 0.001;
}

} // namespace midi
