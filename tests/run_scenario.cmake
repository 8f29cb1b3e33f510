# Runs one scenario headless with a fresh preferences file and checks its exit code.
get_filename_component(name ${SCENARIO} NAME_WE)
set(prefs ${WORKDIR}/${name}.prefs)
file(MAKE_DIRECTORY ${WORKDIR})
file(REMOVE ${prefs} ${prefs}.bak)
execute_process(COMMAND ${LONGSHOT} --headless --scenario ${SCENARIO} --prefs ${prefs}
                RESULT_VARIABLE exit_code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT exit_code EQUAL EXPECTED)
  message(FATAL_ERROR "${name}: exit ${exit_code}, expected ${EXPECTED}\n${out}\n${err}")
endif()
message(STATUS "${name}: exit ${exit_code} as expected\n${out}")
