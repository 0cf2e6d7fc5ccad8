#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace midi
{

/** Receives the companion device's MIDI messages, on the companion module's thread. */
class CompanionMidiListener
{
public:
    virtual ~CompanionMidiListener() = default;
    virtual void companionMidiReceived (const juce::MidiMessage& message) = 0;
};

/** What the event queue of the companion device ("VESK") needs of the companion module, which the
    MIDI layer loads and installs here: adding and removing a listener of its messages. A listener
    removed hears nothing more once removeListener returns. Message thread, except the delivery. */
class CompanionModule
{
public:
    virtual ~CompanionModule() = default;

    virtual void addListener (CompanionMidiListener* listener) = 0;
    virtual void removeListener (CompanionMidiListener* listener) = 0;

    /** The installed module, or null while there is none (the device is then silent). */
    static CompanionModule* getInstalled() noexcept;
    static void install (CompanionModule* module) noexcept;
};

} // namespace midi
