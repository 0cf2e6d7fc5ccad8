# The list texts of the integer and decimal list pins, as a hand-edited graph or mapping file gives them.
calderwave_fuzz_target(fuzz_list_pins ${CMAKE_CURRENT_SOURCE_DIR}/ListPinsFuzz.cpp DEPENDS calderwave_mapping)
