# Skins as users get them: manifests, template documents and zip archives, from anyone.
calderwave_fuzz_target(fuzz_skin_sources ${CMAKE_CURRENT_LIST_DIR}/SkinSourcesFuzz.cpp DEPENDS calderwave_maquillage)
