#pragma once

#include "engine/pads/PadSequence.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

namespace marlowfen_engine
{

/** Pad sequences as standard MIDI files: format 1, 500 ticks per quarter note, one track, each hit a
    note-on on channel 2 with velocity 127 and each release a note-off; notes 12 to 111 stand for the
    100 drumming pads (the tens of the note step through the pad's index units, the units through its
    tens), and the track ends at the sequence's length.

    The files come from anywhere (packs, other music software, a hand's edit): reading never reads past
    the bytes given, refuses files larger than maxFileBytes, and a damaged track keeps the events before
    the damage. Any thread. */
class PadSequenceFile
{
public:
    static constexpr std::int64_t maxFileBytes = 4 * 1024 * 1024;
    static constexpr int firstNote = 12, padCount = 100;

    /** -1 for a pad that has no note (outside 0 .. 99). */
    static int noteForPad (int padIndex) noexcept;
    /** -1 for a note that stands for no pad. */
    static int padForNote (int note) noexcept;

    /** The sequence of the file's first track, its times rescaled to 500 ticks a beat and sorted (hits
        before releases at the same time); nothing when the bytes are no MIDI file, have no track or
        no usable time format. */
    static std::optional<PadSequence> read (const void* data, std::size_t size);
    static std::optional<PadSequence> load (const juce::File& file);

    /** The events in list order; events of pads without a note are left out. */
    static juce::MemoryBlock write (const PadSequence& sequence);
    /** False when the file cannot be written. */
    static bool save (const juce::File& file, const PadSequence& sequence);
};

} // namespace marlowfen_engine
