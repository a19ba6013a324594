# A headless run stopped by SIGNAL (TERM or INT) at a MOMENT: it must end within a few seconds
# with exit code EXPECTED_EXIT (128 + the signal's number), and leave a whole profile. Needs
# PROGRAM, DATA and MOMENT; SCENARIOS (the scenario folder) and SHIM (file_step_shim) for the
# moments that need them.
#   menu           an open-ended run, once its menu is up
#   mission        a scenario, while the excavator drives to the pit
#   start_read     the profile's read at start-up, held as on a disk that does not answer
#   mission_read   the game scene's read while a contract starts, held the same way
#   start_save     the first-start save, held on its way to the disk for longer than the
#                  game's grace time: it finishes first
#   mission_save   a save during a mission, held the same way: it finishes first
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}/states")
set(data "${DATA}/data")
set(mark "${DATA}/held")
set(environment "")
set(wait_for "log:Scene loaded: menu")
set(settle 0.5)
set(arguments --headless --data-dir "${data}" --log-file "${DATA}/run.log")
set(shim_environment "LD_PRELOAD=${SHIM}" "GW_STEP_DIR=${data}" "GW_STEP_MARK=${mark}"
    "GW_STEP_RECORD=${DATA}/states" "ASAN_OPTIONS=verify_asan_link_order=0")
set(held_save 0)
if(MOMENT STREQUAL "menu")
elseif(MOMENT STREQUAL "mission")
  list(APPEND arguments --scenario "${SCENARIOS}/first_contract.json")
  set(wait_for "log:Task TaskReachPit started!")
  set(settle 0)
elseif(MOMENT STREQUAL "start_read")
  # A profile to read, from an earlier start.
  execute_process(COMMAND ${PROGRAM} --headless --frames 1 --data-dir "${data}"
                  OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE first)
  if(NOT first EQUAL 0)
    message(FATAL_ERROR "the first start failed: ${first}")
  endif()
  set(environment ${shim_environment} "GW_STEP_HOLD_READ=/playerProfile.json:30000")
  set(wait_for "mark")
  set(settle 0.3)
elseif(MOMENT STREQUAL "mission_read")
  list(APPEND arguments --scenario "${SCENARIOS}/contract_flow.json")
  set(environment ${shim_environment} "GW_STEP_HOLD_READ=/Construction_Map.json:30000")
  set(wait_for "mark")
  set(settle 0.3)
elseif(MOMENT STREQUAL "start_save")
  set(held_save 1)
  set(environment ${shim_environment} "GW_STEP_HOLD_SAVE=1:3000")
  set(wait_for "mark")
  set(settle 0.2)
elseif(MOMENT STREQUAL "mission_save")
  list(APPEND arguments --scenario "${SCENARIOS}/contract_flow.json")
  set(held_save 4)
  set(environment ${shim_environment} "GW_STEP_HOLD_SAVE=4:3000")
  set(wait_for "mark")
  set(settle 0.2)
else()
  message(FATAL_ERROR "unknown MOMENT ${MOMENT}")
endif()

# Starts the game, waits for the moment (a log line, or the shim's mark), sends the signal
# and prints the exit code and the milliseconds from the signal to the end.
set(script [=[
wait_for=$1; signal=$2; mark=$3; log=$4; settle=$5; shift 5
env_count=$1; shift
environment=("${@:1:$env_count}"); shift "$env_count"
env "${environment[@]}" "$@" > /dev/null 2>&1 & pid=$!
for i in $(seq 600); do
  case "$wait_for" in
    mark) [ -s "$mark" ] && break ;;
    log:*) grep -q -F "${wait_for#log:}" "$log" 2>/dev/null && break ;;
  esac
  kill -0 $pid 2>/dev/null || { echo "ended before the moment"; break; }
  sleep 0.05
done
sleep "$settle"
sent=$(date +%s%N)
kill -$signal $pid
wait $pid
code=$?
echo "exit=$code"
echo "after=$(( ($(date +%s%N) - sent) / 1000000 ))ms"
cat "$log" 2>/dev/null
]=])
list(LENGTH environment env_count)
execute_process(COMMAND bash -c "${script}" stop "${wait_for}" ${SIGNAL} "${mark}"
                        "${DATA}/run.log" ${settle} ${env_count} ${environment} ${PROGRAM}
                        ${arguments}
                TIMEOUT 60
                RESULT_VARIABLE result
                OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the run did not end after SIG${SIGNAL}: ${result}\n${out}\n${err}")
endif()
string(FIND "${out}" "exit=${EXPECTED_EXIT}\n" found)
if(found EQUAL -1)
  message(FATAL_ERROR "expected exit code ${EXPECTED_EXIT} at ${MOMENT}\n${out}\n${err}")
endif()
# Promptly: within the game's two seconds, with room for a busy machine (a held save adds its
# hold, which the save finishes first).
string(REGEX MATCH "after=([0-9]+)ms" after "${out}")
set(limit 5000)
if(held_save GREATER 0)
  set(limit 8000)
endif()
if(CMAKE_MATCH_1 GREATER ${limit})
  message(FATAL_ERROR "the run took ${CMAKE_MATCH_1} ms to end after SIG${SIGNAL} at ${MOMENT}\n${out}")
endif()

# The profile is whole, and a save under way when the signal came is in place.
if(EXISTS "${data}/playerProfile.json")
  file(READ "${data}/playerProfile.json" profile)
  string(JSON money ERROR_VARIABLE bad GET "${profile}" money)
  if(bad)
    message(FATAL_ERROR "the profile is not whole after SIG${SIGNAL} at ${MOMENT}: ${bad}\n${profile}")
  endif()
elseif(NOT MOMENT STREQUAL "start_read")
  set(profile "")
endif()
if(held_save GREATER 0)
  # The held save is in place, and the profile is the last one renamed into place (the frame
  # under way may save once more after it).
  set(written "${DATA}/states/state-${held_save}.json")
  if(NOT EXISTS "${written}" OR NOT EXISTS "${data}/playerProfile.json")
    message(FATAL_ERROR "the save under way when SIG${SIGNAL} came at ${MOMENT} did not finish\n${out}")
  endif()
  file(GLOB states "${DATA}/states/state-*.json")
  list(LENGTH states last)
  file(READ "${DATA}/states/state-${last}.json" expected)
  if(NOT profile STREQUAL expected)
    message(FATAL_ERROR "the profile is not the last save at ${MOMENT}\n${profile}\n${expected}")
  endif()
endif()
