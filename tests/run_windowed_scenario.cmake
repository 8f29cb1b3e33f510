# Runs one windowed scenario in WORKDIR. The screenshots it names are removed first: a scenario
# never overwrites a file that it did not write itself, such as one an earlier run left.
file(READ ${SCENARIO} text)
string(JSON count LENGTH "${text}" steps)
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON shot ERROR_VARIABLE missing GET "${text}" steps ${i} screenshot)
    if(NOT missing)
      file(REMOVE ${WORKDIR}/${shot})
    endif()
  endforeach()
endif()
execute_process(COMMAND ${LONGSHOT} --scenario ${SCENARIO} --touch WORKING_DIRECTORY ${WORKDIR}
                RESULT_VARIABLE exit_code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "exit ${exit_code}")
endif()
