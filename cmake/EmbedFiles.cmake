# calderwave_embed_files(<target> FOLDER <folder> TABLE <name> HEADER <include>)
# Compiles every file below the folder into the target as a table of byte arrays sorted by their
# relative paths, written with backslashes: `const EmbeddedFile <name>[]` and `<name>Count`, in the
# namespace the header declares them in. Regenerated when a file changes.
function(calderwave_embed_files target)
  cmake_parse_arguments(ARG "" "FOLDER;TABLE;HEADER;NAMESPACE" "" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${ARG_FOLDER}/*)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${ARG_TABLE}.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${ARG_FOLDER} -DOUTPUT=${output} -DTABLE=${ARG_TABLE}
            -DHEADER=${ARG_HEADER} -DNAMESPACE=${ARG_NAMESPACE} -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFilesScript.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/EmbedFilesScript.cmake
    COMMENT "Embedding the files of ${ARG_FOLDER}")
  target_sources(${target} PRIVATE ${output})
  set_source_files_properties(${output} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
