#pragma once

#include "midi/device/MidiDeviceLayer.h"

#include <vector>

namespace midi
{

/** The devices of several back ends in one list, each back end's in turn (an ALSA controller and the
    MIDI ports of JACK clients side by side). An entry's identifier and group carry the back end's
    index, so a device opens through the back end that listed it and an input pairs only with an
    output of the same back end. */
class CombinedMidiDevices : public MidiDeviceLayer
{
public:
    explicit CombinedMidiDevices (std::vector<std::unique_ptr<MidiDeviceLayer>> backEnds);

protected:
    MidiDeviceList listInputs() override;
    MidiDeviceList listOutputs() override;
    std::unique_ptr<MidiInputPort> openInputDevice (const MidiDeviceEntry& device, MidiInputPort::Callback& callback) override;
    std::unique_ptr<MidiOutputPort> openOutputDevice (const MidiDeviceEntry& device) override;

private:
    std::vector<std::unique_ptr<MidiDeviceLayer>> layers;

    MidiDeviceList combine (bool inputs);
    /** The back end of a combined entry and the entry as that back end listed it; null when the
        identifier names no back end. */
    MidiDeviceLayer* backEndOf (const MidiDeviceEntry& device, MidiDeviceEntry& own) const;
};

} // namespace midi
