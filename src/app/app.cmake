# The program's own windows and modules: start-up lives in main.cpp, outside the library.
list(APPEND ZIXARA_UI_SOURCES
  src/app/modMain.h src/app/modMain.cpp
  src/app/frmAbout.h src/app/frmAbout.cpp
  src/app/ReadmeViewer.h src/app/ReadmeViewer.cpp)
