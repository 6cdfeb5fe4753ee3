# The table of resident routines (guest/resident.tsv) and the header generated from it.
#
# Each routine becomes a constant of guest/resident.h. A routine whose address is not known
# yet ('-') gets a placeholder address that no guest memory holds, 0x7FF00000 + 4 * its row
# (rows counted from 0, comment lines not counted), through psx_resident::unset_address<>,
# whose every use leaves a symbol in the module; the layout step reads those symbols back.
# Functions only: the build includes this file, and so does the layout script.
set(PSX_RESIDENT_PLACEHOLDER_BASE 0x7FF00000)

# psx_resident_lines(<table> <out>): the table's rows, in order, as a list; semicolons and
# square brackets of the contract text (which a CMake list would take for its own) are kept
# as <sc>, <lb> and <rb>.
function(psx_resident_lines table out)
  file(READ ${table} text)
  string(REPLACE ";" "<sc>" text "${text}")
  string(REPLACE "[" "<lb>" text "${text}")
  string(REPLACE "]" "<rb>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(rows "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[^#]")
      list(APPEND rows "${line}")
    endif()
  endforeach()
  set(${out} "${rows}" PARENT_SCOPE)
endfunction()

# psx_resident_rows(<table> <names out> <addresses out>): names and addresses, in row order.
function(psx_resident_rows table names_out addrs_out)
  psx_resident_lines(${table} rows)
  set(names "")
  set(addrs "")
  foreach(row IN LISTS rows)
    string(REGEX MATCH "^([^\t]*)\t([^\t]*)" _ "${row}")
    set(name "${CMAKE_MATCH_1}")
    set(addr "${CMAKE_MATCH_2}")
    list(APPEND names "${name}")
    list(APPEND addrs "${addr}")
  endforeach()
  set(${names_out} "${names}" PARENT_SCOPE)
  set(${addrs_out} "${addrs}" PARENT_SCOPE)
endfunction()

# psx_resident_placeholder(<row> <out>): the placeholder address of row <row>, in decimal.
function(psx_resident_placeholder row out)
  math(EXPR value "${PSX_RESIDENT_PLACEHOLDER_BASE} + 4 * ${row}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# psx_generate_resident_header(<table> <header>): writes the constants, rewriting the header
# only when its text changes.
function(psx_generate_resident_header table header)
  psx_resident_lines(${table} rows)
  set(body "")
  set(unset "")
  set(seen_names "")
  set(seen_addrs "")
  set(row_index 0)
  foreach(row IN LISTS rows)
    if(NOT row MATCHES "^([^\t]+)\t([^\t]+)\t?(.*)$")
      message(FATAL_ERROR "${table}: malformed row '${row}'")
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(addr "${CMAKE_MATCH_2}")
    string(REPLACE "<sc>" ";" contract "${CMAKE_MATCH_3}")
    string(REPLACE "<lb>" "[" contract "${contract}")
    string(REPLACE "<rb>" "]" contract "${contract}")
    if(NOT name MATCHES "^[a-z_][a-z0-9_]*$")
      message(FATAL_ERROR "${table}: '${name}' is not a routine name")
    endif()
    if(name IN_LIST seen_names)
      message(FATAL_ERROR "${table}: ${name} is named twice")
    endif()
    list(APPEND seen_names ${name})
    if(addr STREQUAL "-")
      psx_resident_placeholder(${row_index} placeholder)
      math(EXPR hex "${placeholder}" OUTPUT_FORMAT HEXADECIMAL)
      string(TOUPPER "${hex}" hex)
      string(REPLACE "0X" "0x" hex "${hex}")
      string(APPEND unset "#define ${name} (::psx_resident::unset_address<${hex}u>())  // ${contract}\n")
    else()
      if(NOT addr MATCHES "^0x[0-9A-Fa-f]+$" OR NOT addr MATCHES "^0x........$")
        message(FATAL_ERROR "${table}: ${name}: address '${addr}' is not 0x and eight hexadecimal digits")
      endif()
      string(TOUPPER "${addr}" upper)
      if(upper IN_LIST seen_addrs)
        message(FATAL_ERROR "${table}: ${name}: address ${addr} is named twice")
      endif()
      list(APPEND seen_addrs ${upper})
      string(APPEND body "constexpr uint32_t ${name} = ${addr};  // ${contract}\n")
    endif()
    math(EXPR row_index "${row_index} + 1")
  endforeach()
  file(CONFIGURE OUTPUT ${header} CONTENT
"// Generated from guest/resident.tsv by the build; edit the table, not this file.
#pragma once

#include <cstdint>

${body}
// Addresses not known yet: placeholders that no guest memory holds.
${unset}" @ONLY)
endfunction()
