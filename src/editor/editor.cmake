# The main window, split by concern; the document it shows is pure and lives in the core.
list(APPEND ZIXARA_UI_SOURCES
  src/editor/frmMain.h src/editor/frmMain.cpp
  src/editor/frmMain_layout.cpp
  src/editor/frmMain_palette.cpp
  src/editor/frmMain_grids.cpp
  src/editor/frmMain_search.cpp
  src/editor/frmMain_indexes.cpp
  src/editor/frmMain_copyclear.cpp
  src/editor/frmMain_bookmarks.cpp
  src/editor/frmMain_files.cpp
  src/editor/frmMain_colorrequests.cpp
  src/editor/frmMain_desktop.cpp
  src/editor/frmMain_history.cpp
  src/editor/frmMain_find.cpp
  src/editor/frmMain_tiles.cpp
  src/editor/MainWindowDoor.h)
