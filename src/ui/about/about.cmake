# The about box.
list(APPEND ZIXARA_UI_SOURCES
  src/ui/about/frmAbout.h src/ui/about/frmAbout.cpp)
