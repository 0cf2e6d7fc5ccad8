#pragma once

#include "mapping/midi/MidiInputRouting.h"

#include <atomic>

namespace midi
{

/** The process-wide MIDI input manager, as the event queues that graphs make by class name see it:
    the MIDI layer installs its manager at start and removes it before the manager goes. Every call
    goes to the manager installed at the time; with none, no input is known and nothing opens, so a
    queue made before or outliving the manager stays harmless. Message thread. */
class ProcessMidiInputs : public MidiInputRouting
{
public:
    static ProcessMidiInputs& getInstance();

    /** The manager to forward to; null removes it. */
    void install (MidiInputRouting* manager) noexcept { current = manager; }
    MidiInputRouting* getInstalled() const noexcept { return current; }

    bool addCallback (const juce::String& deviceName, MidiInCallback* callback) override;
    void removeCallback (const juce::String& deviceName, MidiInCallback* callback) override;
    bool startInput (const juce::String& deviceName, bool pairHiResControllers) override;
    bool stopInput (const juce::String& deviceName) override;

private:
    std::atomic<MidiInputRouting*> current { nullptr };
};

} // namespace midi
