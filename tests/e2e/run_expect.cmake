# Runs PROGRAM with ARGUMENTS ('|'-separated) and checks its exit code and that its output
# contains EXPECTED_OUTPUT. RUN_TIMEOUT (seconds, default 100) stops a run that hangs.
if(NOT RUN_TIMEOUT)
  set(RUN_TIMEOUT 100)
endif()
string(REPLACE "|" ";" arguments "${ARGUMENTS}")
execute_process(COMMAND ${PROGRAM} ${arguments}
                TIMEOUT ${RUN_TIMEOUT}
                RESULT_VARIABLE exit_code
                OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT exit_code STREQUAL EXPECTED_EXIT)
  message(FATAL_ERROR "exit code ${exit_code}, expected ${EXPECTED_EXIT}\n${out}\n${err}")
endif()
string(FIND "${out}${err}" "${EXPECTED_OUTPUT}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "output lacks \"${EXPECTED_OUTPUT}\"\n${out}\n${err}")
endif()
