list(APPEND ZIXARA_CORE_SOURCES
  src/core/tools/Gradient.h src/core/tools/Gradient.cpp)
