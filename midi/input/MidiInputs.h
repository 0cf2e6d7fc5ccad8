#pragma once

#include "base/core/Ref.h"
#include "mapping/Chip.h"
#include "mapping/ValuePins.h"
#include "mapping/midi/MidiInputRouting.h"
#include "midi/input/MidiIn.h"

#include <mutex>
#include <vector>

namespace midi
{

/** The manager of the MIDI inputs: it scans the device layer twice a second, keeps an input per
    device it opens (and per required name, device or not), publishes their names on its output pin
    "midiInputs" and routes each input's events to the receivers registered for its name, on the
    input's thread. An input's device is open while a receiver listens to it.
    Everything but the routing of events runs on the message thread. */
class MidiInputs : public mapping::Chip,
                   public MidiInputRouting,
                   private juce::Timer,
                   private juce::AsyncUpdater
{
public:
    explicit MidiInputs (MidiDeviceLayer& devices);
    ~MidiInputs() override;

    /** Scans at once and then every 500 ms; with it off, only required inputs are made. */
    void setAutoOpen (bool shouldOpenFoundDevices);
    void addRequiredInput (const juce::String& name);
    /** Found devices of that name (or that name numbered) are not opened, and are closed. */
    void excludeInput (const juce::String& name);
    /** The input of that exact name, or null. */
    core::Ref<MidiIn> getInput (const juce::String& name) const;
    /** The names of the inputs, in the order they were made. */
    const juce::StringArray& getOpenNames() const noexcept { return openNames; }
    /** What the timer runs. */
    void scan();

    bool addCallback (const juce::String& name, MidiInCallback* receiver) override;
    void removeCallback (const juce::String& name, MidiInCallback* receiver) override;
    bool startInput (const juce::String& name, bool pairHiResControllers) override;
    bool stopInput (const juce::String& name) override;

    void process (mapping::ChipPin*) override {}
    mapping::StringArrayPin& getMidiInputsPin() const noexcept { return *midiInputsPin; }

    juce::String getPairedOutputName (const juce::String& inputName) { return devices.getPairedOutputName (inputName); }
    MidiDeviceLayer& getDevices() const noexcept { return devices; }
    /** The name without a trailing duplicate number: "Foo (2)" gives "Foo", "Foo (x)" stays. */
    static juce::String stripDuplicateNumber (const juce::String& name);
    /** Whether the name is the listed one or the listed one numbered: "VST MIDI (2)" matches "VST MIDI". */
    static bool matchesListedName (const juce::String& name, const juce::String& listed);

private:
    /** Receivers per input. Deliveries hold its lock while receivers run, so a receiver removed
        here is never called afterwards; devices are started and stopped outside it, because
        stopping waits for a delivery that may be waiting for the lock. */
    class Routing : public MidiInCallback
    {
    public:
        /** True when this added the input's first receiver. */
        bool add (const core::Ref<MidiIn>& input, MidiInCallback* receiver);
        /** True when this removed the input's last receiver. */
        bool remove (const core::Ref<MidiIn>& input, MidiInCallback* receiver);
        void removeInput (const core::Ref<MidiIn>& input);
        void handleIncomingEvent (const juce::String& source, const MidiEvent& event) override;
        bool ignoresSystemMessages() const override { return false; }

    private:
        struct Entry
        {
            core::Ref<MidiIn> input;
            MidiInCallback* receiver;
        };

        std::recursive_mutex lock;
        std::vector<Entry> entries;
    };

    MidiDeviceLayer& devices;
    mapping::StringArrayPin* const midiInputsPin = new mapping::StringArrayPin (this);
    Routing router;
    std::vector<core::Ref<MidiIn>> inputs;
    std::vector<juce::String> requiredNames, excludedNames;
    juce::StringArray openNames;
    bool autoOpen = true;

    void timerCallback() override { scan(); }
    void handleAsyncUpdate() override { midiInputsPin->set (openNames); }
    void createInput (const juce::String& name);
    void deleteInput (const juce::String& name);
    static bool isReplaced (const MidiIn& input, const MidiDeviceEntry& listed);
    bool isRequired (const juce::String& name) const;
    bool isExcluded (const juce::String& name) const;
};

} // namespace midi
