calderwave_fuzz_target(fuzz_fx_uri ${CMAKE_CURRENT_LIST_DIR}/FxUriFuzz.cpp DEPENDS calderwave_video)
