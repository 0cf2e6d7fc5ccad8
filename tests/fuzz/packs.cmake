# Pack, session and track description files, from archives, downloads and hand edits.
calderwave_fuzz_target(fuzz_pack_descriptions ${CMAKE_CURRENT_SOURCE_DIR}/PackDescriptionsFuzz.cpp DEPENDS calderwave_engine)
