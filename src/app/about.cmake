list(APPEND ZIXARA_UI_SOURCES
  src/app/frmAbout.h src/app/frmAbout.cpp
  src/app/QtProgramLauncher.h src/app/QtProgramLauncher.cpp)
