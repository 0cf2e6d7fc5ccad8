# Style values and placeholder texts of skins, which come from files anyone may edit.
calderwave_fuzz_target(fuzz_style_values ${CMAKE_CURRENT_LIST_DIR}/StyleValuesFuzz.cpp DEPENDS calderwave_maquillage)
# Whole skins: main documents, included layout files and style files.
calderwave_fuzz_target(fuzz_skin_documents ${CMAKE_CURRENT_LIST_DIR}/SkinDocumentsFuzz.cpp DEPENDS calderwave_maquillage)
