#include "midi/device/SequencerEventReader.h"

#include <alsa/asoundlib.h>

namespace midi
{

namespace sequencer_event_reader
{
    /** The longest message other than SysEx is three bytes; the decoder needs no more room. */
    constexpr long decodedBytes = 16;
} // namespace sequencer_event_reader

SequencerEventReader::SequencerEventReader (juce::MidiInputCallback& callback, std::size_t maximumSysexBytes)
    : assembler (callback, maximumSysexBytes)
{
    if (snd_midi_event_new ((size_t) sequencer_event_reader::decodedBytes, &decoder) != 0)
        decoder = nullptr;
    else
        snd_midi_event_no_status (decoder, 1);
}

SequencerEventReader::~SequencerEventReader()
{
    if (decoder != nullptr)
        snd_midi_event_free (decoder);
}

void SequencerEventReader::read (const snd_seq_event& event, double timeStamp)
{
    if (decoder == nullptr)
        return;

    // A SysEx block comes as variable-length events of any size, each a piece of the stream: its
    // bytes go to the assembler as they are, never through a buffer that would have to grow.
    if (event.type == SND_SEQ_EVENT_SYSEX)
    {
        if ((event.flags & SND_SEQ_EVENT_LENGTH_MASK) == SND_SEQ_EVENT_LENGTH_VARIABLE && event.data.ext.ptr != nullptr)
            assembler.push (static_cast<const std::uint8_t*> (event.data.ext.ptr), event.data.ext.len, timeStamp);
        return;
    }

    unsigned char bytes[sequencer_event_reader::decodedBytes];
    const auto size = snd_midi_event_decode (decoder, bytes, sequencer_event_reader::decodedBytes, &event);

    if (size > 0)
        assembler.push (bytes, (std::size_t) size, timeStamp);
}

} // namespace midi
