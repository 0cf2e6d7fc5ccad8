# Finds V8 inside Debian's libnode, unpacked by scripts/install-deps into a project-local prefix
# (or installed system-wide on a clean Debian 12). Defines the imported target LibNode::V8.
# Only V8's own headers are exposed, never Node's (/usr/include/node).
set(LIBNODE_PREFIX "${PROJECT_SOURCE_DIR}/.deps/libnode" CACHE PATH "Where libnode108 and libnode-dev were unpacked")

find_path(LIBNODE_V8_INCLUDE_DIR v8.h
  PATHS "${LIBNODE_PREFIX}/include/nodejs/deps/v8/include" /usr/include/nodejs/deps/v8/include
  NO_DEFAULT_PATH)
find_library(LIBNODE_LIBRARY NAMES libnode.so.108
  PATHS "${LIBNODE_PREFIX}/lib/x86_64-linux-gnu" /usr/lib/x86_64-linux-gnu
  NO_DEFAULT_PATH)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(LibNode REQUIRED_VARS LIBNODE_LIBRARY LIBNODE_V8_INCLUDE_DIR)

if(LibNode_FOUND AND NOT TARGET LibNode::V8)
  add_library(LibNode::V8 SHARED IMPORTED)
  # Debian's build has pointer compression, 31-bit Smis and the sandbox off: define none of them.
  set_target_properties(LibNode::V8 PROPERTIES
    IMPORTED_LOCATION "${LIBNODE_LIBRARY}"
    IMPORTED_SONAME libnode.so.108
    INTERFACE_INCLUDE_DIRECTORIES "${LIBNODE_V8_INCLUDE_DIR}")
endif()
