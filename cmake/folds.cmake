# cmake -DLIBDIR=<built modules> -DOBJDUMP=<objdump> -P folds.cmake
# Every module's translated code folds: the helpers' consistency checks (a block count, a
# control transfer ending its block, the steps between two host calls) are constants that
# the compiler removes. A call of psx::translation_fault left in a module's object code
# means a routine's state did not fold (a helper taking the running routine kept out of
# line, a loop writing instructions left rolled): that routine then keeps its whole state
# in memory, at several times its size and time. Names the modules and their count.
file(GLOB modules ${LIBDIR}/*.so)
if(NOT modules)
  message(FATAL_ERROR "no modules in ${LIBDIR}")
endif()
set(unfolded "")
foreach(module IN LISTS modules)
  execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${module} OUTPUT_VARIABLE code RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot read the code of ${module}")
  endif()
  string(REGEX MATCHALL "call[^\n]*translation_fault" calls "${code}")
  list(LENGTH calls n)
  if(n GREATER 0)
    get_filename_component(name ${module} NAME_WE)
    string(APPEND unfolded "  ${name}: ${n} checks left in the code\n")
  endif()
endforeach()
if(unfolded)
  message(FATAL_ERROR "Translated code that does not fold:\n${unfolded}")
endif()
list(LENGTH modules count)
message(STATUS "${count} modules fold")
