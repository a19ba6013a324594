# Plays FIRST on an emptied DATA folder, then SECOND on what the first run left there: the
# story must go on at the step where the first run was closed.
file(REMOVE_RECURSE "${DATA}")
foreach(scenario ${FIRST} ${SECOND})
  execute_process(COMMAND ${PROGRAM} --headless --scenario ${scenario} --data-dir ${DATA}
                  TIMEOUT 100
                  RESULT_VARIABLE exit_code
                  OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT exit_code STREQUAL "0")
    message(FATAL_ERROR "${scenario}: exit code ${exit_code}\n${out}\n${err}")
  endif()
  string(FIND "${out}${err}" "Scenario passed" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${scenario}: the scenario did not pass\n${out}\n${err}")
  endif()
endforeach()
