# Draws the demo scene under Xvfb into a screenshot and compares it with the reference.
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message(FATAL_ERROR "xvfb-run is missing (install the xvfb package: scripts/install-deps)")
endif()
# SCENE names the content scene to draw (render_demo unless given).
if(NOT SCENE)
  set(SCENE render_demo)
endif()
file(MAKE_DIRECTORY ${OUTPUT_DIR})
set(shot ${OUTPUT_DIR}/${SCENE}.png)
file(REMOVE ${shot})
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1920x1080x24" ${PROGRAM} --scene ${SCENE}
          --screenshot ${shot} --frames 60 --data-dir ${OUTPUT_DIR}/data-${SCENE}
  TIMEOUT 200
  RESULT_VARIABLE exit_code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT exit_code EQUAL 0 OR NOT EXISTS ${shot})
  message(FATAL_ERROR "the demo run failed (exit ${exit_code})\n${out}\n${err}")
endif()
# LIMITS: "MEAN|STRONG_PERCENT" to compare more tightly than the defaults.
string(REPLACE "|" ";" limits "${LIMITS}")
execute_process(COMMAND ${COMPARE} ${shot} ${REFERENCE} ${OUTPUT_DIR}/${SCENE}_diff.png ${limits}
                RESULT_VARIABLE compare_code
                OUTPUT_VARIABLE compare_out
                ERROR_VARIABLE compare_err)
message("${compare_out}${compare_err}")
if(NOT compare_code EQUAL 0)
  message(FATAL_ERROR "screenshot ${shot} does not match ${REFERENCE} "
                      "(difference picture: ${OUTPUT_DIR}/${SCENE}_diff.png)")
endif()
