# Media files from packs and disks: the container and MP3 readers.
calderwave_fuzz_target(fuzz_media_readers ${CMAKE_CURRENT_SOURCE_DIR}/MediaReadersFuzz.cpp DEPENDS calderwave_ombra)
