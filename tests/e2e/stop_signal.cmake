# An open-ended headless run stopped by SIGNAL (TERM or INT) once its menu is up: it must end
# within a few seconds with exit code EXPECTED_EXIT (128 + the signal's number). Needs
# PROGRAM and DATA.
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")
set(script [=[
"$0" --headless --data-dir "$1" --log-file "$1/run.log" > /dev/null 2>&1 & pid=$!
for i in $(seq 300); do grep -q "Scene loaded: menu" "$1/run.log" && break; sleep 0.1; done
sleep 0.5
kill -$2 $pid
wait $pid
echo "exit=$?"
cat "$1/run.log"
]=])
execute_process(COMMAND bash -c "${script}" ${PROGRAM} ${DATA} ${SIGNAL}
                TIMEOUT 45
                RESULT_VARIABLE result
                OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the run did not end after SIG${SIGNAL}: ${result}\n${out}\n${err}")
endif()
string(FIND "${out}" "exit=${EXPECTED_EXIT}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "expected exit code ${EXPECTED_EXIT}\n${out}\n${err}")
endif()
