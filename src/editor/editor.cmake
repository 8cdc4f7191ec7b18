list(APPEND ZIXARA_UI_SOURCES
  src/editor/PaletteWorkspace.h
  src/editor/frmMain.h src/editor/frmMain.cpp
  src/editor/frmMain_layout.cpp)
