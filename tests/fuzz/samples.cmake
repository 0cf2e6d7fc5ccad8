# Names and texts of the sample library, as imported packs and hand-edited files bring them.
calderwave_fuzz_target(fuzz_sample_records ${CMAKE_CURRENT_LIST_DIR}/SampleRecordsFuzz.cpp DEPENDS calderwave_samples)
