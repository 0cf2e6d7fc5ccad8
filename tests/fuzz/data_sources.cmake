# Saved data-source states, read back from a settings file anyone may edit.
calderwave_fuzz_target(fuzz_data_source_states ${CMAKE_CURRENT_LIST_DIR}/DataSourceStatesFuzz.cpp DEPENDS calderwave_maquillage)
