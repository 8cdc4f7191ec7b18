list(APPEND ZIXARA_UI_SOURCES
  src/ui/tools/frmCalc.h src/ui/tools/frmCalc.cpp)
