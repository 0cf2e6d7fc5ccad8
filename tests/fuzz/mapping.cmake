# The text forms of chip pins, which arrive from graph templates and mapping files.
calderwave_fuzz_target(fuzz_pin_texts ${CMAKE_CURRENT_SOURCE_DIR}/PinTextsFuzz.cpp DEPENDS calderwave_mapping)
# The parts of a mapping file's entries: keyboard events, preset parameters, modifier conditions.
calderwave_fuzz_target(fuzz_mapping_documents ${CMAKE_CURRENT_SOURCE_DIR}/MappingDocumentsFuzz.cpp DEPENDS calderwave_mapping)
# Graph documents: the templates behind every preset's chip graph.
calderwave_fuzz_target(fuzz_graph_documents ${CMAKE_CURRENT_SOURCE_DIR}/GraphDocumentsFuzz.cpp DEPENDS calderwave_mapping)
# Controller mapping files: the document and the keyboard entries it holds.
calderwave_fuzz_target(fuzz_controller_files ${CMAKE_CURRENT_SOURCE_DIR}/ControllerFilesFuzz.cpp DEPENDS calderwave_mapping)
