# The command line run as a process on ROMs made in the test; its parts (parser, pack, output,
# the rollback of apply under failing writes) in a pure suite of their own.
zixara_core_test(tst_cli cli/tst_cli.cpp)
add_dependencies(tst_cli zixara-cli)
target_compile_definitions(tst_cli PRIVATE ZIXARA_CLI_PATH="$<TARGET_FILE:zixara-cli>"
                                           ZIXARA_README_PATH="${CMAKE_SOURCE_DIR}/README.md")
zixara_core_test(tst_cliparts cli/tst_cliparts.cpp)
target_link_libraries(tst_cliparts PRIVATE zixara_cli_parts)
# The program loads QtCore alone: a core function it calls that reaches for QtGui shows here.
if(CMAKE_READELF)
  add_test(NAME cli_needs_no_gui
           COMMAND ${CMAKE_COMMAND} -DREADELF=${CMAKE_READELF} -DPROGRAM=$<TARGET_FILE:zixara-cli>
                   -P ${CMAKE_SOURCE_DIR}/cmake/CliNeedsNoGui.cmake)
endif()
