# Builds the 36 deliverables listed in modules.tsv. Each is a shared library named after
# the deliverable (frontend.so ...), with the bridge compiled in and the .cpp files of its
# folder as its translated routines: adding a routine is adding a source file there.
set(PSX_MODULE_TABLE ${PROJECT_SOURCE_DIR}/modules.tsv)
set(PSX_MODULE_OUTPUT_DIR ${PROJECT_BINARY_DIR}/modules)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PSX_MODULE_TABLE})

# overlay_pair_id: the first eight bytes of the SHA-256 of the deliverable name, read as a
# big-endian 64-bit number.
function(psx_pair_id name out)
  string(SHA256 digest "${name}")
  string(SUBSTRING "${digest}" 0 16 id)
  string(TOUPPER "${id}" id)
  set(${out} "0x${id}" PARENT_SCOPE)
endfunction()

# psx_add_module(<target> <folder> <guest base> [SOURCES extra sources...])
# Also used for test-only modules, which live outside modules.tsv.
function(psx_add_module name folder)
  cmake_parse_arguments(M "" "OUTPUT_DIR" "SOURCES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  psx_pair_id(${name} pair_id)
  set(identity ${PROJECT_BINARY_DIR}/identity/${name}.cpp)
  file(CONFIGURE OUTPUT ${identity} CONTENT
"// Generated: the identity of module ${name}.
#include \"psx_bridge.h\"
extern \"C\" uint64_t overlay_pair_id(void) { return ${pair_id}ULL; }
")
  add_library(${name} SHARED ${srcs} ${M_SOURCES} ${identity} $<TARGET_OBJECTS:psx_bridge>)
  target_link_libraries(${name} PRIVATE psx_bridge)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/${folder})
  # The release build's modules at -O2: for straight translated code -O3 adds no speed
  # (the same host instructions per guest instruction) but half again the compile time.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-O2>)
  # Each unit's flow records (bridge/psx_flow.h) are gathered by bridge/psx_flow.ld; a record
  # of shared code reaches it through a data section of its own.
  target_compile_options(${name} PRIVATE -fdata-sections)
  if(PSX_SANITIZE)
    # The translated routines reach guest memory only through the context's functions; their
    # own native accesses are to the host's context. Address, null, alignment, object-size and
    # pointer-overflow checks there find nothing the host's and the bridge's checks do not,
    # and they make the routines' large functions several times slower to compile. The
    # routines keep the arithmetic checks (shifts, signed overflow, division, unreachable).
    target_compile_options(${name} PRIVATE -fno-sanitize=address,alignment,null,object-size,pointer-overflow)
  endif()
  if(NOT M_OUTPUT_DIR)
    set(M_OUTPUT_DIR ${PSX_MODULE_OUTPUT_DIR})
  endif()
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${M_OUTPUT_DIR}
    LINK_DEPENDS "${PROJECT_SOURCE_DIR}/bridge/exports.map;${PROJECT_SOURCE_DIR}/bridge/psx_flow.ld")
  target_link_options(${name} PRIVATE
    -Wl,--version-script=${PROJECT_SOURCE_DIR}/bridge/exports.map -Wl,--no-undefined
    -Wl,-T,${PROJECT_SOURCE_DIR}/bridge/psx_flow.ld)
  set_property(GLOBAL APPEND PROPERTY PSX_MODULE_PAIR_IDS "${name}=${pair_id}")
endfunction()

file(STRINGS ${PSX_MODULE_TABLE} psx_rows REGEX "^[^#]")
set(PSX_MODULES "")
foreach(row IN LISTS psx_rows)
  string(REPLACE "\t" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 folder)
  psx_add_module(${name} ${folder})
  list(APPEND PSX_MODULES ${name})
endforeach()
add_custom_target(modules DEPENDS ${PSX_MODULES})

# Lays the built modules out under their shipped names, <guest base>_<checksum>.so.
set(PSX_LAYOUT_DIR ${PROJECT_BINARY_DIR}/layout CACHE PATH "Where the layout target puts the named modules")
option(PSX_LAYOUT_PARTIAL "Lay out the modules that can run, leaving out (and listing) those with an unset checksum or resident address" OFF)
add_custom_target(layout
  COMMAND ${CMAKE_COMMAND} -DTABLE=${PSX_MODULE_TABLE} -DLIBDIR=${PSX_MODULE_OUTPUT_DIR}
          -DOUT=${PSX_LAYOUT_DIR} -DSUFFIX=${CMAKE_SHARED_LIBRARY_SUFFIX}
          -DRESIDENT=${PSX_RESIDENT_TABLE} -DNM=${CMAKE_NM} -DPARTIAL=${PSX_LAYOUT_PARTIAL}
          -P ${PROJECT_SOURCE_DIR}/cmake/layout.cmake
  DEPENDS ${PSX_MODULES}
  VERBATIM)
