# Debian's JUCE modules, compiled once into the static library calderwave_juce.
# Consumers include the module headers (<juce_core/juce_core.h>) and get the same options.
find_package(JUCE 7.0.5 CONFIG REQUIRED)

set(CALDERWAVE_JUCE_MODULES
  juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
  juce_audio_basics juce_audio_devices juce_audio_formats)

# A build that only adds instrumentation to our own code (the fuzz build) links an already built
# JUCE archive (the asan build's) instead of compiling JUCE once more: JUCE is the longest part
# of a clean build.
set(CALDERWAVE_PREBUILT_JUCE "" CACHE FILEPATH "An already built libcalderwave_juce.a to link")

if(CALDERWAVE_PREBUILT_JUCE)
  add_library(calderwave_juce STATIC IMPORTED GLOBAL)
  set_target_properties(calderwave_juce PROPERTIES IMPORTED_LOCATION ${CALDERWAVE_PREBUILT_JUCE})
  set(juce_scope INTERFACE)
  foreach(module IN LISTS CALDERWAVE_JUCE_MODULES)
    get_target_property(module_libraries juce::${module} INTERFACE_LINK_LIBRARIES)
    foreach(library IN LISTS module_libraries)
      # Other modules stay out: their sources are in the archive already.
      string(REGEX REPLACE "^juce::" "" library_name "${library}")
      if(NOT library_name IN_LIST CALDERWAVE_JUCE_MODULES AND NOT library MATCHES "-NOTFOUND$")
        target_link_libraries(calderwave_juce INTERFACE ${library})
      endif()
    endforeach()
  endforeach()
else()
  add_library(calderwave_juce STATIC)
  set_target_properties(calderwave_juce PROPERTIES UNITY_BUILD OFF)
  set(juce_scope PUBLIC)
  foreach(module IN LISTS CALDERWAVE_JUCE_MODULES)
    # PRIVATE: the module sources compile here only; their usage requirements are re-exported below.
    target_link_libraries(calderwave_juce PRIVATE juce::${module})
  endforeach()
endif()

# ThreadSanitizer must see JUCE's own synchronisation (thread ends, waits), or it reports
# false races in code that relies on it.
if(CALDERWAVE_SANITIZE_THREAD AND NOT CALDERWAVE_PREBUILT_JUCE)
  target_compile_options(calderwave_juce PRIVATE -fsanitize=thread -g)
endif()

# AddressSanitizer sees overflows only in instrumented code, and JUCE turns outside bytes into
# text (juce::String) itself: it is instrumented as well. -O1 (after the build type's -O2, so it
# wins) compiles much faster and keeps the reports' stacks whole.
# vptr checks are recoverable so that tests/ubsan.supp can name the one libnode needs.
set(CALDERWAVE_ASAN_FLAGS
  -fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize-recover=vptr -fno-omit-frame-pointer -O1 -g)
if(CALDERWAVE_SANITIZE_ADDRESS AND NOT CALDERWAVE_PREBUILT_JUCE)
  # Except one check: JUCE copies empty blocks with memcpy (nullptr, nullptr, 0), as every
  # juce::URL copy does. Harmless with glibc, and JUCE is used unmodified.
  # Index checks stay on but become recoverable, so tests/ubsan.supp can name the few known
  # ones inside JUCE; every other report still halts (UBSAN_OPTIONS halt_on_error=1).
  target_compile_options(calderwave_juce PRIVATE ${CALDERWAVE_ASAN_FLAGS}
    -fno-sanitize=nonnull-attribute -fsanitize-recover=bounds)
endif()

foreach(module IN LISTS CALDERWAVE_JUCE_MODULES)
  target_include_directories(calderwave_juce SYSTEM ${juce_scope}
    $<TARGET_PROPERTY:juce::${module},INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(calderwave_juce ${juce_scope}
    $<TARGET_PROPERTY:juce::${module},INTERFACE_COMPILE_DEFINITIONS>)
endforeach()

target_compile_definitions(calderwave_juce ${juce_scope}
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  JUCE_STANDALONE_APPLICATION=1
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_USE_CURL=1
  JUCE_WEB_BROWSER=0
  JUCE_MODAL_LOOPS_PERMITTED=1
  JUCE_JACK=1
  JUCE_ALSA=1
  JUCE_CHECK_MEMORY_LEAKS=0
  $<IF:$<CONFIG:Debug>,DEBUG=1 _DEBUG=1,NDEBUG=1>)

find_package(PkgConfig REQUIRED)
find_package(X11 REQUIRED)
find_package(Threads REQUIRED)
# Debian unbundles the image and audio codecs and leaves these to the consumer.
pkg_check_modules(JUCE_SYSTEM_LIBS REQUIRED IMPORTED_TARGET libpng libjpeg libcurl fontconfig freetype2
  flac vorbis vorbisenc vorbisfile ogg)
target_link_libraries(calderwave_juce ${juce_scope}
  PkgConfig::JUCE_SYSTEM_LIBS ${X11_LIBRARIES} Threads::Threads ${CMAKE_DL_LIBS})
