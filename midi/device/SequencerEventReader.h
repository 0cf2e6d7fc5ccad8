#pragma once

#include "midi/device/MidiByteAssembler.h"

struct snd_seq_event;
struct snd_midi_event;

namespace midi
{

/** The events of one ALSA sequencer input turned into whole messages for its callback: SysEx blocks
    are taken as the pieces they come in and every other event is decoded to its bytes, which a
    MidiByteAssembler (with its bound on SysEx) puts together. Events that carry no MIDI (port and
    client announcements) are passed over. Used by the input's thread only. */
class SequencerEventReader
{
public:
    explicit SequencerEventReader (juce::MidiInputCallback& callback,
                                   std::size_t maximumSysexBytes = MidiByteAssembler::defaultMaximumSysexBytes);
    ~SequencerEventReader();

    SequencerEventReader (const SequencerEventReader&) = delete;
    SequencerEventReader& operator= (const SequencerEventReader&) = delete;

    /** Whether ALSA's event decoder could be made; without it nothing is read. */
    bool isValid() const noexcept { return decoder != nullptr; }

    void read (const snd_seq_event& event, double timeStamp);

    const MidiByteAssembler& getAssembler() const noexcept { return assembler; }

private:
    snd_midi_event* decoder = nullptr;
    MidiByteAssembler assembler;
};

} // namespace midi
