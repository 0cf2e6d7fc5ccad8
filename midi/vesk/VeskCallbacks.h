#pragma once

namespace vesk
{

/** What the companion-device library calls back, on its own threads: MIDI from the device, the
    device's arrival (answer whether the program takes it), its wish to disconnect, its departure. */
class VeskCallbacks
{
public:
    virtual ~VeskCallbacks() = default;

    virtual void onMidiMessage (const unsigned char* bytes, int length) = 0;
    virtual bool onConnected() = 0;
    virtual void onDisconnectRequest() = 0;
    virtual void onDisconnected() = 0;
};

} // namespace vesk
