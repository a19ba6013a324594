# Empties DATA, then runs PROGRAM as run_expect.cmake does: for scenarios that must start
# from a new player profile on every run.
file(REMOVE_RECURSE "${DATA}")
include(${CMAKE_CURRENT_LIST_DIR}/run_expect.cmake)
