list(APPEND ZIXARA_CORE_SOURCES
  src/palfiles/PaletteFormats.h src/palfiles/PaletteFormats.cpp)
