# cmake -DZIXARA_CHECK=... -DZIXARA_SOURCE_ROOT=... -DWORK=... -P LayerCheckTest.cmake
# Builds a small clean tree, plants one fault at a time and runs the check on it as configuring
# does: a clean tree passes, each fault stops it with the file and the include named.
set(failures)

function(write_tree dir)
  file(REMOVE_RECURSE "${dir}")
  file(WRITE "${dir}/src/core/rom/Rom.h" "#pragma once\n#include <QString>\n")
  file(WRITE "${dir}/src/core/rom/Rom.cpp" "#include \"rom/Rom.h\"\n#include \"Rom.h\"\n")
  file(WRITE "${dir}/src/core/toolkit/Strings.h" "#pragma once\n#include \"rom/Rom.h\"\n")
  file(WRITE "${dir}/src/ui/toolkit/Form.h" "#pragma once\n#include <QWidget>\n#include \"toolkit/Strings.h\"\n")
  file(WRITE "${dir}/src/ui/widgets/Grid.h" "#pragma once\n#include \"toolkit/Form.h\"\n")
  file(WRITE "${dir}/src/ui/editor/frmMain.h" "#pragma once\n#include \"widgets/Grid.h\"\n#include \"bookmarks/frmBookmarks.h\"\n")
  # Windows may include each other.
  file(WRITE "${dir}/src/ui/bookmarks/frmBookmarks.h" "#pragma once\n#include \"toolkit/Form.h\"\n")
  file(WRITE "${dir}/src/ui/bookmarks/frmBookmarks.cpp" "#include \"editor/frmMain.h\"\n")
  file(WRITE "${dir}/src/app/Start.h" "#pragma once\n")
  file(WRITE "${dir}/src/app/main.cpp" "#include \"app/Start.h\"\n#include \"editor/frmMain.h\"\n#include \"ui/widgets/Grid.h\"\n")
  file(WRITE "${dir}/src/cli/Parts.h" "#pragma once\n#include \"rom/Rom.h\"\n")
  file(WRITE "${dir}/src/cli/main.cpp" "#include \"cli/Parts.h\"\n#include \"toolkit/Strings.h\"\n")
  file(WRITE "${dir}/tests/support/Fixture.h" "#pragma once\n#include \"editor/frmMain.h\"\n")
endfunction()

# expect(NAME FILE LINE PASS|FAIL [TEXT...]): plants LINE at the end of FILE in a fresh tree
# (nothing when FILE is empty), runs the check; a failure must name every TEXT.
function(expect name file line outcome)
  set(dir "${WORK}/${name}")
  write_tree("${dir}")
  if(file)
    file(APPEND "${dir}/${file}" "${line}\n")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DZIXARA_SOURCE_ROOT=${dir} -P ${ZIXARA_CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " said "${out}${err}")
  if(outcome STREQUAL "PASS")
    if(NOT rc EQUAL 0)
      list(APPEND failures "${name}: expected to pass, failed: ${said}")
    endif()
  else()
    if(rc EQUAL 0)
      list(APPEND failures "${name}: expected to fail, passed")
    endif()
    foreach(text ${ARGN})
      string(FIND "${said}" "${text}" at)
      if(at LESS 0)
        list(APPEND failures "${name}: the message does not name '${text}': ${said}")
      endif()
    endforeach()
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

expect(clean "" "" PASS)
expect(core_includes_window src/core/rom/Rom.cpp "#include \"ui/editor/frmMain.h\"" FAIL
       "src/core/rom/Rom.cpp (core)" "ui/editor/frmMain.h" "src/ui/editor/frmMain.h (windows)")
expect(core_includes_window_by_area src/core/toolkit/Strings.h "#include \"editor/frmMain.h\"" FAIL
       "src/core/toolkit/Strings.h (core)" "editor/frmMain.h")
expect(core_includes_toolkit src/core/rom/Rom.h "#include <toolkit/Form.h>" FAIL
       "src/core/rom/Rom.h (core)" "toolkit/Form.h")
expect(toolkit_includes_app src/ui/toolkit/Form.h "#include \"app/Start.h\"" FAIL
       "src/ui/toolkit/Form.h (toolkit)" "app/Start.h" "src/app/Start.h (app)")
expect(toolkit_includes_widgets src/ui/toolkit/Form.h "#include \"widgets/Grid.h\"" FAIL
       "src/ui/toolkit/Form.h (toolkit)" "widgets/Grid.h")
expect(widgets_include_window src/ui/widgets/Grid.h "#include \"editor/frmMain.h\"" FAIL
       "src/ui/widgets/Grid.h (widgets)" "editor/frmMain.h")
expect(window_includes_app src/ui/editor/frmMain.h "#include \"app/Start.h\"" FAIL
       "src/ui/editor/frmMain.h (windows)" "app/Start.h")
expect(cli_includes_toolkit src/cli/main.cpp "#include \"toolkit/Form.h\"" FAIL
       "src/cli/main.cpp (cli)" "toolkit/Form.h")
expect(core_includes_cli src/core/rom/Rom.cpp "#include \"cli/Parts.h\"" FAIL
       "src/core/rom/Rom.cpp (core)" "cli/Parts.h")
expect(app_includes_cli src/app/main.cpp "#include \"cli/Parts.h\"" FAIL "src/app/main.cpp (app)")
# Two files under one spelling: whichever the compiler picks, the other is silently passed over.
expect(ambiguous src/core/toolkit/Form.h "#pragma once" FAIL
       "more than one file" "src/ui/widgets/Grid.h: #include \"toolkit/Form.h\"" "src/core/toolkit/Form.h")
expect(stray_folder src/rom/Old.cpp "#include \"rom/Rom.h\"" FAIL "src/rom/Old.cpp" "outside the layers")

# The project's own tree passes.
execute_process(COMMAND ${CMAKE_COMMAND} -DZIXARA_SOURCE_ROOT=${ZIXARA_SOURCE_ROOT} -P ${ZIXARA_CHECK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  list(APPEND failures "project tree: ${out}${err}")
endif()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "layer check: all cases as expected")
