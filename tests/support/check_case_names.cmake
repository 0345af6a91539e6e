# Fails when a test program lists a parameterised case by the bytes of its
# parameter ("8-byte object <...>") instead of a readable value: every
# parameter type needs a PrintTo (or the suite a name generator that says
# it all). PROGRAMS: the test programs, ';'-separated.
set(bad "")
foreach(program ${PROGRAMS})
  execute_process(COMMAND "${program}" --gtest_list_tests
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${program} --gtest_list_tests failed (${rc}): ${errors}")
  endif()
  string(REGEX MATCHALL "[^\n]*-byte object <[^\n]*" found "${listing}")
  foreach(line ${found})
    get_filename_component(name "${program}" NAME)
    string(APPEND bad "  ${name}: ${line}\n")
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "parameters listed as bytes (give their types a PrintTo):\n${bad}")
endif()
