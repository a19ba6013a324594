# A data folder whose preferences and profile are FIFOs: the game must refuse them at once and
# play on, not wait for a writer. Needs PROGRAM and DATA.
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")
execute_process(COMMAND mkfifo "${DATA}/prefs.json" "${DATA}/playerProfile.json"
                RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "cannot make the FIFOs in ${DATA}")
endif()
execute_process(COMMAND ${PROGRAM} --headless --frames 5 --data-dir ${DATA}
                TIMEOUT 20
                RESULT_VARIABLE exit_code
                OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT exit_code STREQUAL "0")
  message(FATAL_ERROR "exit code ${exit_code}, expected 0\n${out}\n${err}")
endif()
foreach(expected "Not reading ${DATA}/prefs.json: it is not a regular file"
                 "Not reading ${DATA}/playerProfile.json: it is not a regular file"
                 "Groundwork stopped after 5 frames")
  string(FIND "${out}${err}" "${expected}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "output lacks \"${expected}\"\n${out}\n${err}")
  endif()
endforeach()
