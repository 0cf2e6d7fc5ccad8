// Reads arbitrary bytes as a pad sequence MIDI file and, when they read, writes the sequence out and
// reads it back: reading must stay inside the bytes given, and what is written must read again.
#include "engine/session/PadSequenceFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using marlowfen_engine::PadSequenceFile;
    const auto sequence = PadSequenceFile::read (data, size);

    if (! sequence.has_value())
        return 0;

    const auto bytes = PadSequenceFile::write (*sequence);
    if (! PadSequenceFile::read (bytes.getData(), bytes.getSize()).has_value())
        std::abort();

    return 0;
}
