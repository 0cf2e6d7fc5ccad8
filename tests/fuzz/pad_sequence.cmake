# Pad sequence MIDI files, from packs and other music software: the sequencer's reader.
calderwave_fuzz_target(fuzz_pad_sequence_file ${CMAKE_CURRENT_SOURCE_DIR}/PadSequenceFileFuzz.cpp DEPENDS calderwave_engine)
