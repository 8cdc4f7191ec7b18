list(APPEND ZIXARA_UI_SOURCES
  src/tools/frmCalc.h src/tools/frmCalc.cpp)
