# The OSC decoder of the remote-control service reads packets from the network.
calderwave_fuzz_target(fuzz_osc_decoder ${CMAKE_CURRENT_SOURCE_DIR}/OscDecoderFuzz.cpp DEPENDS calderwave_engine)
