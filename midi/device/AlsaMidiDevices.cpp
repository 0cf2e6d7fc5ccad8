#include "midi/device/AlsaMidiDevices.h"

namespace midi
{

namespace
{
    // The sequencer's own client: timer and announcement ports, never a controller.
    const juce::String systemClient = "0";

    class AlsaInputPort : public MidiInputPort, private juce::MidiInputCallback
    {
    public:
        AlsaInputPort (const juce::String& identifier, Callback& c) : callback (c), input (juce::MidiInput::openDevice (identifier, this)) {}

        bool isOpen() const noexcept { return input != nullptr; }
        void start() override { input->start(); }
        // JUCE's stop joins its reading thread, so no delivery runs afterwards.
        void stop() override { input->stop(); }

    private:
        Callback& callback;
        std::unique_ptr<juce::MidiInput> input;

        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override
        {
            auto stamped = message;
            stamped.setTimeStamp (MidiDeviceLayer::now());
            callback.handleIncomingMidiMessage (nullptr, stamped);
        }

        void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8* bytes, int count, double) override
        {
            callback.handlePartialSysexMessage (nullptr, bytes, count, MidiDeviceLayer::now());
        }
    };

    class AlsaOutputPort : public MidiOutputPort
    {
    public:
        explicit AlsaOutputPort (std::unique_ptr<juce::MidiOutput> o) : output (std::move (o)) {}
        void sendMessageNow (const juce::MidiMessage& message) override { output->sendMessageNow (message); }

    private:
        std::unique_ptr<juce::MidiOutput> output;
    };
} // namespace

MidiDeviceList AlsaMidiDevices::fromJuceDevices (const juce::Array<juce::MidiDeviceInfo>& devices)
{
    MidiDeviceList list;

    for (const auto& device : devices)
    {
        const auto client = device.identifier.upToFirstOccurrenceOf ("-", false, false);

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
    auto port = std::make_unique<AlsaInputPort> (device.identifier, callback);
    return port->isOpen() ? std::move (port) : nullptr;
}

std::unique_ptr<MidiOutputPort> AlsaMidiDevices::openOutputDevice (const MidiDeviceEntry& device)
{
    auto output = juce::MidiOutput::openDevice (device.identifier);
    return output != nullptr ? std::make_unique<AlsaOutputPort> (std::move (output)) : nullptr;
}

} // namespace midi
