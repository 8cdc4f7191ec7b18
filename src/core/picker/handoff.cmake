list(APPEND ZIXARA_CORE_SOURCES
  src/core/picker/ColorHandOff.h src/core/picker/ColorHandOff.cpp)
