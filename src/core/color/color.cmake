list(APPEND ZIXARA_CORE_SOURCES
  src/core/color/GbaColor.h src/core/color/GbaColor.cpp src/core/color/QtColor.cpp
  src/core/color/ColorText.h src/core/color/ColorText.cpp)
