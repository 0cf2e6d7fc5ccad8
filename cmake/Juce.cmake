# Debian's JUCE modules, compiled once into the static library calderwave_juce.
# Consumers include the module headers (<juce_core/juce_core.h>) and get the same options.
find_package(JUCE 7.0.5 CONFIG REQUIRED)

set(CALDERWAVE_JUCE_MODULES
  juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
  juce_audio_basics juce_audio_devices)

add_library(calderwave_juce STATIC)
set_target_properties(calderwave_juce PROPERTIES UNITY_BUILD OFF)

# ThreadSanitizer must see JUCE's own synchronisation (thread ends, waits), or it reports
# false races in code that relies on it.
if(CALDERWAVE_SANITIZE_THREAD)
  target_compile_options(calderwave_juce PRIVATE -fsanitize=thread -g)
endif()

foreach(module IN LISTS CALDERWAVE_JUCE_MODULES)
  # PRIVATE: the module sources compile here only; their usage requirements are re-exported below.
  target_link_libraries(calderwave_juce PRIVATE juce::${module})
  target_include_directories(calderwave_juce SYSTEM PUBLIC
    $<TARGET_PROPERTY:juce::${module},INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(calderwave_juce PUBLIC
    $<TARGET_PROPERTY:juce::${module},INTERFACE_COMPILE_DEFINITIONS>)
endforeach()

target_compile_definitions(calderwave_juce PUBLIC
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
# Debian unbundles the image codecs and leaves these to the consumer.
pkg_check_modules(JUCE_SYSTEM_LIBS REQUIRED IMPORTED_TARGET libpng libjpeg libcurl fontconfig freetype2)
target_link_libraries(calderwave_juce PUBLIC
  PkgConfig::JUCE_SYSTEM_LIBS ${X11_LIBRARIES} Threads::Threads ${CMAKE_DL_LIBS})
