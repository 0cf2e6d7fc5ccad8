# The code view's colouring of skin sources, which are files anyone may edit.
calderwave_fuzz_target(fuzz_xml_code_tokeniser ${CMAKE_CURRENT_LIST_DIR}/XmlCodeTokeniserFuzz.cpp DEPENDS calderwave_maquillage)
