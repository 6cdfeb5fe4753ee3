# cmake -DCASE=<case file> -P check_layout.cmake
# Runs cmake/layout.cmake as the layout target does, with the table, modules and options the
# case file sets, into a fresh folder, and checks its outcome: refused or done, the files laid
# out (names and contents), and the lines it printed.
#   LAYOUT_ARGS   the -D arguments of the layout step
#   OUT           the folder it lays out into (emptied first)
#   LIBDIR SUFFIX where the built modules are
#   EXPECT_REFUSED   ON when the layout must fail and copy nothing
#   EXPECT_FILES     <deliverable>=<file name> of every file laid out, and only those
#   EXPECT_OUTPUT    regular expressions the output must match
#   REJECT_OUTPUT    regular expressions it must not match
cmake_policy(VERSION 3.20)
include(${CASE})
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} -DOUT=${OUT} ${LAYOUT_ARGS}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(printed "${out}${err}")
set(failures "")
if(EXPECT_REFUSED AND rc EQUAL 0)
  string(APPEND failures "the layout succeeded; it should have refused\n")
elseif(NOT EXPECT_REFUSED AND NOT rc EQUAL 0)
  string(APPEND failures "the layout failed (${rc})\n")
endif()
set(expected_names "")
foreach(entry IN LISTS EXPECT_FILES)
  string(REPLACE "=" ";" entry "${entry}")
  list(GET entry 0 module)
  list(GET entry 1 name)
  list(APPEND expected_names ${name})
  if(NOT EXISTS ${OUT}/${name})
    string(APPEND failures "${module} was not laid out as ${name}\n")
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${LIBDIR}/${module}${SUFFIX} ${OUT}/${name}
                    RESULT_VARIABLE differs)
    if(differs)
      string(APPEND failures "${name} is not a copy of ${module}${SUFFIX}\n")
    endif()
  endif()
endforeach()
file(GLOB laid_out RELATIVE ${OUT} ${OUT}/*)
foreach(name IN LISTS laid_out)
  if(NOT name IN_LIST expected_names)
    string(APPEND failures "${name} was laid out but should not have been\n")
  endif()
endforeach()
foreach(pattern IN LISTS EXPECT_OUTPUT)
  if(NOT printed MATCHES "${pattern}")
    string(APPEND failures "the output does not match '${pattern}'\n")
  endif()
endforeach()
foreach(pattern IN LISTS REJECT_OUTPUT)
  if(printed MATCHES "${pattern}")
    string(APPEND failures "the output matches '${pattern}'\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}The layout printed:\n${printed}")
endif()
