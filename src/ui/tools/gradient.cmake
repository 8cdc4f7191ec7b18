list(APPEND ZIXARA_UI_SOURCES
  src/ui/tools/frmGradient.h src/ui/tools/frmGradient.cpp)
