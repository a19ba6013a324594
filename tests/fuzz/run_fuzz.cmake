# Replays a fuzz target's corpus and then runs a fixed number of new inputs from a fixed
# seed. New inputs go to a work folder, never into the source tree; a crash leaves its input
# in the work folder and fails the test.
#   cmake -DFUZZER=... -DNAME=... -DRUNS=... -DSOURCE=tests/fuzz -DWORK=... -P run_fuzz.cmake
set(new_inputs ${WORK}/${NAME})
# libFuzzer counts the corpus replay among its runs.
file(GLOB corpus ${SOURCE}/corpus/${NAME}/*)
list(LENGTH corpus replayed)
math(EXPR total "${replayed} + ${RUNS}")
file(REMOVE_RECURSE ${new_inputs})
file(MAKE_DIRECTORY ${new_inputs} ${WORK}/crashes)
execute_process(
  COMMAND ${FUZZER} -seed=1 -runs=${total} -timeout=20 -rss_limit_mb=3072
          -dict=${SOURCE}/dict/${NAME}.dict -artifact_prefix=${WORK}/crashes/${NAME}-
          -print_final_stats=1 ${new_inputs} ${SOURCE}/corpus/${NAME}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "fuzz target ${NAME} failed (${result}); the input is in ${WORK}/crashes")
endif()
