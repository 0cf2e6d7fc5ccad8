# Debian's JUCE modules, compiled once into the static library calderwave_juce.
# Consumers include the module headers (<juce_core/juce_core.h>) and get the same options.
find_package(JUCE 7.0.5 CONFIG REQUIRED)

set(CALDERWAVE_JUCE_MODULES
  juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
  juce_audio_basics juce_audio_devices juce_audio_formats)

add_library(calderwave_juce STATIC)
set_target_properties(calderwave_juce PROPERTIES UNITY_BUILD OFF)
foreach(module IN LISTS CALDERWAVE_JUCE_MODULES)
  # PRIVATE: the module sources compile here only; their usage requirements are re-exported below.
  target_link_libraries(calderwave_juce PRIVATE juce::${module})
endforeach()

# Sanitizer builds run at -O1 with line tables only: they compile and link in far less time than
# at -O2 with full debug information, and their reports still name every frame's file and line.
# ThreadSanitizer must see JUCE's own synchronisation (thread ends, waits), or it reports
# false races in code that relies on it.
set(CALDERWAVE_TSAN_FLAGS -fsanitize=thread -O1 -g1)
if(CALDERWAVE_SANITIZE_THREAD)
  target_compile_options(calderwave_juce PRIVATE ${CALDERWAVE_TSAN_FLAGS})
endif()

# AddressSanitizer sees overflows only in instrumented code, and JUCE turns outside bytes into
# text (juce::String) itself: it is instrumented as well. -O1 (after the build type's -O2, so it
# wins) keeps the reports' stacks whole.
# vptr checks are recoverable so that tests/ubsan.supp can name the one libnode needs.
set(CALDERWAVE_ASAN_FLAGS
  -fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize-recover=vptr -fno-omit-frame-pointer
  -O1 -gline-tables-only)
if(CALDERWAVE_SANITIZE_ADDRESS)
  # Except one check: JUCE copies empty blocks with memcpy (nullptr, nullptr, 0), as every
  # juce::URL copy does. Harmless with glibc, and JUCE is used unmodified.
  # Index checks stay on but become recoverable, so tests/ubsan.supp can name the few known
  # ones inside JUCE; every other report still halts (UBSAN_OPTIONS halt_on_error=1).
  target_compile_options(calderwave_juce PRIVATE ${CALDERWAVE_ASAN_FLAGS}
    -fno-sanitize=nonnull-attribute -fsanitize-recover=bounds)
endif()

foreach(module IN LISTS CALDERWAVE_JUCE_MODULES)
  target_include_directories(calderwave_juce SYSTEM PUBLIC
    $<TARGET_PROPERTY:juce::${module},INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(calderwave_juce PUBLIC
    $<TARGET_PROPERTY:juce::${module},INTERFACE_COMPILE_DEFINITIONS>)
endforeach()

# JACK lists the program, and connects its ports, under the program's own name.
target_compile_definitions(calderwave_juce PRIVATE JUCE_JACK_CLIENT_NAME="Calderwave")
target_compile_definitions(calderwave_juce PUBLIC
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  JUCE_STANDALONE_APPLICATION=1
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_USE_CURL=1
  JUCE_WEB_BROWSER=1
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
target_link_libraries(calderwave_juce PUBLIC
  PkgConfig::JUCE_SYSTEM_LIBS ${X11_LIBRARIES} Threads::Threads ${CMAKE_DL_LIBS})
# The web browser component compiles against GTK and WebKitGTK and loads both at run time.
pkg_check_modules(JUCE_WEBKIT REQUIRED webkit2gtk-4.0 gtk+-3.0)
target_include_directories(calderwave_juce SYSTEM PRIVATE ${JUCE_WEBKIT_INCLUDE_DIRS})

# JUCE's audio device selector (juce_audio_utils, which needs juce_audio_processors), in a library
# of its own over calderwave_juce: only the program links it, so no other library compiles or
# carries those modules. No plug-in hosting is compiled in.
add_library(calderwave_juce_audio_utils STATIC
  ${JUCE_MODULES_DIR}/juce_audio_processors/juce_audio_processors.cpp
  ${JUCE_MODULES_DIR}/juce_audio_utils/juce_audio_utils.cpp)
set_target_properties(calderwave_juce_audio_utils PROPERTIES UNITY_BUILD OFF)
target_link_libraries(calderwave_juce_audio_utils PUBLIC calderwave_juce)
target_include_directories(calderwave_juce_audio_utils SYSTEM PUBLIC ${JUCE_MODULES_DIR})
target_compile_definitions(calderwave_juce_audio_utils PUBLIC
  JUCE_MODULE_AVAILABLE_juce_audio_processors=1
  JUCE_MODULE_AVAILABLE_juce_audio_utils=1
  JUCE_PLUGINHOST_VST=0
  JUCE_PLUGINHOST_VST3=0
  JUCE_PLUGINHOST_LADSPA=0
  JUCE_PLUGINHOST_LV2=0
  JUCE_PLUGINHOST_ARA=0
  JUCE_USE_CDREADER=0
  JUCE_USE_CDBURNER=0)
if(CALDERWAVE_SANITIZE_THREAD)
  target_compile_options(calderwave_juce_audio_utils PRIVATE ${CALDERWAVE_TSAN_FLAGS})
endif()
if(CALDERWAVE_SANITIZE_ADDRESS)
  target_compile_options(calderwave_juce_audio_utils PRIVATE ${CALDERWAVE_ASAN_FLAGS}
    -fno-sanitize=nonnull-attribute -fsanitize-recover=bounds)
endif()
