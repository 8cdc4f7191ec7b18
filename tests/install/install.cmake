# `make install` lays out the program, Readme, desktop entry and icons under a prefix.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
add_test(NAME tst_install
         COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/install-check
                 -DVALIDATE=${DESKTOP_FILE_VALIDATE} -P ${CMAKE_SOURCE_DIR}/cmake/CheckInstall.cmake)
