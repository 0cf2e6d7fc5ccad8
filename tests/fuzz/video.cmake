calderwave_fuzz_target(fuzz_fx_uri ${CMAKE_CURRENT_LIST_DIR}/FxUriFuzz.cpp DEPENDS calderwave_video)
calderwave_fuzz_target(fuzz_isf_header ${CMAKE_CURRENT_LIST_DIR}/IsfHeaderFuzz.cpp DEPENDS calderwave_video)
calderwave_fuzz_target(fuzz_bmp_reader ${CMAKE_CURRENT_LIST_DIR}/BmpReaderFuzz.cpp DEPENDS calderwave_video)
calderwave_fuzz_target(fuzz_webp_animation ${CMAKE_CURRENT_LIST_DIR}/WebpAnimationFuzz.cpp DEPENDS calderwave_video)
