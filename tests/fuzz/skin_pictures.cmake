# Picture files of skins: the header reading that decides whether a picture is decoded at all.
calderwave_fuzz_target(fuzz_skin_pictures ${CMAKE_CURRENT_SOURCE_DIR}/SkinPicturesFuzz.cpp DEPENDS calderwave_base)
