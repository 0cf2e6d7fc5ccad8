#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace vesk
{

/** Hears the companion device: its MIDI (on the library's thread), its connection and departure
    (message thread), and is asked whether it takes a device that connects. */
class ModuleListener
{
public:
    virtual ~ModuleListener() = default;

    virtual void incomingMessage (juce::MidiMessage) {}
    virtual void deviceConnected() {}
    virtual void deviceDisconnected() {}
    virtual bool acceptsDevice (const juce::String& /*name*/, const juce::String& /*id*/) { return false; }
};

} // namespace vesk
