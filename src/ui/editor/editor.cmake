# The main window, split by concern; the document it shows is pure and lives in the core.
list(APPEND ZIXARA_UI_SOURCES
  src/ui/editor/frmMain.h src/ui/editor/frmMain.cpp
  src/ui/editor/frmMain_layout.cpp
  src/ui/editor/frmMain_palette.cpp
  src/ui/editor/frmMain_grids.cpp
  src/ui/editor/frmMain_search.cpp
  src/ui/editor/frmMain_indexes.cpp
  src/ui/editor/frmMain_copyclear.cpp
  src/ui/editor/frmMain_bookmarks.cpp
  src/ui/editor/frmMain_files.cpp
  src/ui/editor/frmMain_colorrequests.cpp
  src/ui/editor/frmMain_desktop.cpp
  src/ui/editor/frmMain_history.cpp
  src/ui/editor/frmMain_find.cpp
  src/ui/editor/frmMain_tiles.cpp
  src/ui/editor/MainWindowDoor.h)
