list(APPEND ZIXARA_CORE_SOURCES
  src/picker/ColorHandOff.h src/picker/ColorHandOff.cpp)
