# Plays SCENARIO headless with sound into a file through SDL's file-writing audio driver, then
# has CHECKER read the recording: silent at its end, sounding just before that.
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")
set(recording "${DATA}/recording.raw")
set(ENV{SDL_AUDIODRIVER} disk)
set(ENV{SDL_DISKAUDIOFILE} "${recording}")
execute_process(COMMAND "${PROGRAM}" --headless --sound --scenario "${SCENARIO}" --data-dir "${DATA}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the scenario ended with ${result}")
endif()
if(output MATCHES "No sound device")
  message(FATAL_ERROR "the file-writing sound driver did not open")
endif()
execute_process(COMMAND "${CHECKER}" "${recording}" 48000 2 ${SILENT_SECONDS} ${SOUNDING_SECONDS}
                RESULT_VARIABLE checked OUTPUT_VARIABLE report ERROR_VARIABLE report)
message("${report}")
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "the recording does not match the scenario")
endif()
