# Runs the map snapshot tool mode under Xvfb on a small map scene, in a content folder of
# links to the real content (so the run writes nothing into the source tree), and checks the
# picture it writes.
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message(FATAL_ERROR "xvfb-run is missing (install the xvfb package: scripts/install-deps)")
endif()
file(REMOVE_RECURSE ${OUTPUT_DIR})
file(MAKE_DIRECTORY ${OUTPUT_DIR}/content/scenes)
file(GLOB entries RELATIVE ${CONTENT} ${CONTENT}/*)
foreach(entry ${entries})
  if(NOT entry STREQUAL "scenes" AND NOT entry STREQUAL "Assets")
    file(CREATE_LINK ${CONTENT}/${entry} ${OUTPUT_DIR}/content/${entry} SYMBOLIC)
  endif()
endforeach()
file(COPY_FILE ${SCENE} ${OUTPUT_DIR}/content/scenes/Construction_Map.json)
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1920x1080x24" ${PROGRAM} --map-snapshot --windowed
          --content ${OUTPUT_DIR}/content --data-dir ${OUTPUT_DIR}/data
  TIMEOUT 200 RESULT_VARIABLE exit_code OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(picture ${OUTPUT_DIR}/content/Assets/Textures/mapscreen.png)
if(NOT exit_code EQUAL 0 OR NOT EXISTS ${picture}
   OR NOT "${out}${err}" MATCHES "Took screenshot to: Assets/Textures/mapscreen.png")
  message(FATAL_ERROR "the map snapshot failed (exit ${exit_code})\n${out}\n${err}")
endif()
# The PNG header holds the size: 512 x 512 pixels.
file(READ ${picture} header LIMIT 24 HEX)
if(NOT header MATCHES "0000020000000200$")
  message(FATAL_ERROR "the map picture is not 512 x 512 pixels (header ${header})")
endif()
