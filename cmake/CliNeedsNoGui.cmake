# Fails when the command line program needs QtGui: loading it (and the display libraries behind
# it) costs the program more than its search of a large ROM. Run as
# cmake -DREADELF=... -DPROGRAM=... -P CliNeedsNoGui.cmake
execute_process(COMMAND "${READELF}" -d "${PROGRAM}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${READELF} could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" needed "${dynamic}")
if(needed MATCHES "libQt6(Gui|Widgets)")
  message(FATAL_ERROR "${PROGRAM} needs QtGui: a core function it links uses it.\n${needed}")
endif()
