# Raw MIDI bytes as a device or another program sends them, through the checks, the 14-bit pairing
# and every form an event takes.
calderwave_fuzz_target(fuzz_midi_bytes ${CMAKE_CURRENT_SOURCE_DIR}/MidiBytesFuzz.cpp DEPENDS calderwave_midi)
# The MIDI elements of a hand-edited mapping file.
calderwave_fuzz_target(fuzz_midi_mapping_elements ${CMAKE_CURRENT_SOURCE_DIR}/MidiMappingElementsFuzz.cpp DEPENDS calderwave_midi)
# A sequencer input's bytes in pieces of any size, through the assembler that bounds SysEx.
calderwave_fuzz_target(fuzz_midi_stream ${CMAKE_CURRENT_SOURCE_DIR}/MidiStreamFuzz.cpp DEPENDS calderwave_midi)
