list(APPEND ZIXARA_CORE_SOURCES
  src/tools/Gradient.h src/tools/Gradient.cpp)
list(APPEND ZIXARA_UI_SOURCES
  src/tools/frmGradient.h src/tools/frmGradient.cpp)
