/*
 * Lists and writes to ALSA sequencer devices through JUCE and leaves reading to
 * AlsaSequencerInput. Both listings go through one filter, which turns JUCE's device descriptions
 * into entries. The identifier kept in an entry is what the open calls use to reach the device
 * again.
 */
#include "midi/device/AlsaMidiDevices.h"

#include "midi/device/AlsaSequencerInput.h"

namespace midi
{

namespace
{
    // The sequencer's own client: timer and announcement ports, never a controller.
    const juce::String systemClient = "0";

    class AlsaOutputPort : public MidiOutputPort
    {
    public:
        explicit AlsaOutputPort (std::unique_ptr<juce::MidiOutput> o) : output (std::move (o)) {}
        void sendMessageNow (const juce::MidiMessage& message) override { output->sendMessageNow (message); }

    private:
        std::unique_ptr<juce::MidiOutput> output;
    };
} // namespace

AlsaMidiDevices::AlsaMidiDevices (const juce::String& name) : clientName (name) {}

MidiDeviceList AlsaMidiDevices::fromJuceDevices (const juce::Array<juce::MidiDeviceInfo>& devices)
{
    MidiDeviceList list;

    for (const auto& device : devices)
    {
        // "24-0" and "24-1" both give "24", which becomes the group that ties the ports together.
        const auto client = device.identifier.upToFirstOccurrenceOf ("-", false, false);

        // The whole client number is compared, so "0-1" is left out while "10-0" stays.
        if (client != systemClient && ! device.name.startsWith ("Midi Through") && device.name.isNotEmpty())
            list.push_back ({ device.name, device.identifier, client });
    }

    return list;
}

MidiDeviceList AlsaMidiDevices::listInputs()
{
    return fromJuceDevices (juce::MidiInput::getAvailableDevices());
}

MidiDeviceList AlsaMidiDevices::listOutputs()
{
    return fromJuceDevices (juce::MidiOutput::getAvailableDevices());
}

std::unique_ptr<MidiInputPort> AlsaMidiDevices::openInputDevice (const MidiDeviceEntry& device, MidiInputPort::Callback& callback)
{
    return AlsaSequencerInput::open (clientName, device.identifier, device.name, callback);
}

std::unique_ptr<MidiOutputPort> AlsaMidiDevices::openOutputDevice (const MidiDeviceEntry& device)
{
    auto output = juce::MidiOutput::openDevice (device.identifier);
    // A failed open must come out as null here, because AlsaOutputPort uses its output without
    // checking it.
    return output != nullptr ? std::make_unique<AlsaOutputPort> (std::move (output)) : nullptr;
}

} // namespace midi
