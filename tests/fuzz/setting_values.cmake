# The readers of setting values stored in the settings file.
calderwave_fuzz_target(fuzz_setting_values ${CMAKE_CURRENT_LIST_DIR}/SettingValuesFuzz.cpp DEPENDS calderwave_services)
