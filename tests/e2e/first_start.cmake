# First start, second start and a garbage profile, through the real executable.
# PROGRAM: the executable; DATA: a folder this script may empty and fill; EXPECTED: the
# profile file a first start writes.
file(REMOVE_RECURSE "${DATA}")

function(run_game)
  execute_process(COMMAND ${PROGRAM} --headless --frames 120 --data-dir ${DATA}
                  TIMEOUT 100 RESULT_VARIABLE exit_code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT exit_code STREQUAL "0")
    message(FATAL_ERROR "exit code ${exit_code}\n${out}\n${err}")
  endif()
  set(output "${out}${err}" PARENT_SCOPE)
endfunction()

function(expect_output text)
  string(FIND "${output}" "${text}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "output lacks \"${text}\"\n${output}")
  endif()
endfunction()

set(profile "${DATA}/playerProfile.json")

# 1. An empty data folder: the new profile is written exactly so.
run_game()
expect_output("Game manager awake!")
expect_output("Profile path: ${profile}")
expect_output("Load player profile")
file(READ "${profile}" written)
file(READ "${EXPECTED}" expected)
if(NOT written STREQUAL expected)
  message(FATAL_ERROR "first-start profile differs:\n${written}")
endif()

# 2. Progress made since is kept by the next start.
string(REPLACE "\"money\": 1200000" "\"money\": 31337" progressed "${written}")
file(WRITE "${profile}" "${progressed}")
run_game()
file(READ "${profile}" kept)
string(JSON money GET "${kept}" money)
if(NOT money EQUAL 31337)
  message(FATAL_ERROR "second start lost the progress:\n${kept}")
endif()

# 3. A garbage file is kept aside and the game starts (from the backup, which holds the
#    progress of the second start).
file(WRITE "${profile}" "garbage {{{ not a profile")
run_game()
expect_output("kept aside as ${profile}.corrupt-")
expect_output("Player profile restored from the backup")
file(GLOB kept_aside "${profile}.corrupt-*")
list(LENGTH kept_aside count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one kept-aside file, found: ${kept_aside}")
endif()
file(READ "${kept_aside}" bad)
if(NOT bad STREQUAL "garbage {{{ not a profile")
  message(FATAL_ERROR "the kept-aside file changed: ${bad}")
endif()
file(READ "${profile}" restored)
string(JSON money GET "${restored}" money)
if(NOT money EQUAL 31337)
  message(FATAL_ERROR "the backup was not used:\n${restored}")
endif()
