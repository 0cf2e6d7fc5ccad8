# Texts that skins and scripts hand to the display widgets.
calderwave_fuzz_target(fuzz_widget_texts ${CMAKE_CURRENT_LIST_DIR}/WidgetTextsFuzz.cpp DEPENDS calderwave_maquillage)
