# Parsers of control texts (addresses, values, actions, commands) that arrive from files and the network.
calderwave_fuzz_target(fuzz_control_parsers ${CMAKE_CURRENT_SOURCE_DIR}/ControlParsersFuzz.cpp DEPENDS calderwave_control)
