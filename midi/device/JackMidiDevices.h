#pragma once

#include "midi/device/MidiDeviceLayer.h"

namespace midi
{

/** MIDI between JACK clients: the MIDI ports of the other clients of a server are the devices (an
    output port of theirs is an input here, and the reverse), a client is a piece of hardware.
    Opening a device registers a port of our own and connects it. The process callback only moves
    bytes between the ports and lock-free rings; each input's thread delivers its messages, and an
    output's messages go out at the start of the next cycle whose graph carries its connection. */
class JackMidiDevices : public MidiDeviceLayer
{
public:
    /** Joins the named server (the default one when empty), never starting one. */
    explicit JackMidiDevices (const juce::String& clientName, const juce::String& serverName = {});
    ~JackMidiDevices() override;

    /** Whether the client joined the server; without it every list is empty. */
    bool isConnected() const noexcept;
    /** Our client's name on the server, as JACK gave it. */
    juce::String getClientName() const;

    /** The server connection and the ports' slots; ports must not outlive the devices. */
    class Client;

protected:
    MidiDeviceList listInputs() override;
    MidiDeviceList listOutputs() override;
    std::unique_ptr<MidiInputPort> openInputDevice (const MidiDeviceEntry& device, MidiInputPort::Callback& callback) override;
    std::unique_ptr<MidiOutputPort> openOutputDevice (const MidiDeviceEntry& device) override;

private:
    std::unique_ptr<Client> client;
};

} // namespace midi
