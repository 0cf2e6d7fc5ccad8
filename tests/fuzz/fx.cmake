# Tweak sheets, as preset files and hand-edited or damaged sheets bring them.
calderwave_fuzz_target(fuzz_tweak_sheets ${CMAKE_CURRENT_LIST_DIR}/TweakSheetFuzz.cpp DEPENDS calderwave_fx)
