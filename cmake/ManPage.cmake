# Writes the manual page of the executable from its --help text:
#   cmake -DEXECUTABLE=<groundwork> -DOUTPUT=<groundwork.6> -DVERSION=<x.y.z> -P ManPage.cmake
# The options section is the help's own list, so the page never falls behind the program.
execute_process(COMMAND "${EXECUTABLE}" --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} --help failed (${result})")
endif()

# troff treats a leading dot or quote and every backslash specially.
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REGEX REPLACE "\n[ ]*\\." "\n\\\\&." help "${help}")
string(REGEX REPLACE "\n[ ]*'" "\n\\\\&'" help "${help}")

set(page ".TH GROUNDWORK 6 \"\" \"groundwork ${VERSION}\" \"Games\"\n")
string(APPEND page ".SH NAME\ngroundwork \\- a construction\\-machinery simulator\n")
string(APPEND page ".SH SYNOPSIS\n.B groundwork\n[\\fIOPTIONS\\fR]\n")
string(APPEND page ".SH DESCRIPTION\n")
string(APPEND page "Drive and operate construction machines on a building site and finish the "
                   "missions of its contracts. Without options the game opens its window on the "
                   "menu. The player's profile, preferences, key bindings "
                   "(\\fIinput\\-bindings.json\\fR) and screenshots are kept in the data folder, "
                   "\\fI$XDG_DATA_HOME/groundwork\\fR (by default "
                   "\\fI~/.local/share/groundwork\\fR). The game's content is found beside the "
                   "executable, in \\fI../share/groundwork/content\\fR.\n")
string(APPEND page ".SH OPTIONS\n.nf\n${help}.fi\n")
string(APPEND page ".SH KEYS\n.TP\n.B F11, Alt+Enter\nswitch between a window and full screen\n"
                   ".TP\n.B F12\nwrite a screenshot into the data folder\n"
                   ".TP\n.B F3\nshow or hide the performance overlay\n"
                   ".TP\n.B Escape\ngo back; in a mission, pause\n")
string(APPEND page ".SH ENVIRONMENT\n.TP\n.B GROUNDWORK_DATA_DIR\nthe data folder, in place of the "
                   "default one\n")
string(APPEND page ".SH EXIT STATUS\n0 a normal run, 1 a failed scenario, 2 bad input, 3 another "
                   "copy runs on the same data folder, 130 or 143 stopped by a signal.\n")
file(WRITE "${OUTPUT}" "${page}")
