/*
 * Makes the entries of a device list distinguishable by numbering repeats in place, and looks an
 * entry up by its exact name.
 */
#include "midi/device/MidiDeviceEntry.h"

#include <map>

namespace midi
{

namespace
{
    template <typename Field>
    void numberRepeats (MidiDeviceList& devices, Field field)
    {
        std::map<juce::String, int> seen;

        for (auto& device : devices)
        {
            auto& text = device.*field;
            // Counted before the suffix is added, so the key is the text as listed: three entries
            // "A" become "A", "A (2)" and "A (3)".
            const auto count = ++seen[text];

            if (count > 1)
                text << " (" << count << ")";
        }
    }
} // namespace

void numberRepeatedNames (MidiDeviceList& devices)
{
    numberRepeats (devices, &MidiDeviceEntry::name);
    numberRepeats (devices, &MidiDeviceEntry::identifier);
}

const MidiDeviceEntry* findDevice (const MidiDeviceList& devices, const juce::String& name)
{
    for (const auto& device : devices)
        if (device.name == name)
            return &device;

    return nullptr;
}

} // namespace midi
