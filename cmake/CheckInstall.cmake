# Installs the build into a fresh prefix and checks the layout a desktop expects; the desktop
# entry must pass desktop-file-validate where it is installed.
# -DBUILD=<build folder> -DPREFIX=<empty folder to install into> [-DVALIDATE=<desktop-file-validate>]
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(expected bin/zixara bin/zixara-cli share/zixara/Readme.txt share/applications/zixara.desktop
    share/icons/hicolor/scalable/apps/zixara.svg)
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/zixara.png)
endforeach()
foreach(file ${expected})
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
if(NOT IS_DIRECTORY "${PREFIX}/bin" OR NOT EXISTS "${PREFIX}/bin/zixara")
  message(FATAL_ERROR "the program is missing")
endif()
# The command line runs from where it is installed, without a display.
execute_process(COMMAND "${PREFIX}/bin/zixara-cli" --version
                RESULT_VARIABLE cli_result OUTPUT_VARIABLE cli_out ERROR_VARIABLE cli_err)
if(NOT cli_result EQUAL 0 OR NOT cli_out MATCHES "^zixara-cli [0-9]+\\.[0-9]+\\.[0-9]+")
  message(FATAL_ERROR "the installed zixara-cli does not run: ${cli_result} ${cli_out}${cli_err}")
endif()
file(READ "${PREFIX}/share/applications/zixara.desktop" entry)
foreach(line "Exec=zixara %f" "Icon=zixara" "MimeType=application/x-gba-rom;")
  string(FIND "${entry}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()
if(VALIDATE)
  execute_process(COMMAND "${VALIDATE}" "${PREFIX}/share/applications/zixara.desktop"
                  RESULT_VARIABLE valid OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT valid EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${out}")
  endif()
endif()
file(REMOVE_RECURSE "${PREFIX}")
