list(APPEND ZIXARA_CORE_SOURCES
  src/color/GbaColor.h src/color/GbaColor.cpp src/color/QtColor.cpp
  src/color/ColorText.h src/color/ColorText.cpp)
