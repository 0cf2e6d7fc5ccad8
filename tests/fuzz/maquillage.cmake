# Style values and placeholder texts of skins, which come from files anyone may edit.
calderwave_fuzz_target(fuzz_style_values ${CMAKE_CURRENT_LIST_DIR}/StyleValuesFuzz.cpp DEPENDS calderwave_maquillage)
