# Runs one scenario headless with a fresh preferences file and options file and checks its exit code; DT, when
# given, is the frame time.
get_filename_component(name ${SCENARIO} NAME_WE)
set(frame_time)
if(DT)
  set(frame_time --dt ${DT})
  string(APPEND name ".dt${DT}")
endif()
set(prefs ${WORKDIR}/${name}.prefs)
set(options ${WORKDIR}/${name}.options.json)
file(MAKE_DIRECTORY ${WORKDIR})
file(REMOVE ${prefs} ${prefs}.bak ${options} ${options}.bad)
execute_process(COMMAND ${LONGSHOT} --headless --scenario ${SCENARIO} --prefs ${prefs}
                        --options ${options} ${frame_time}
                RESULT_VARIABLE exit_code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT exit_code EQUAL EXPECTED)
  message(FATAL_ERROR "${name}: exit ${exit_code}, expected ${EXPECTED}\n${out}\n${err}")
endif()
message(STATUS "${name}: exit ${exit_code} as expected\n${out}")
