list(APPEND ZIXARA_CORE_SOURCES
  src/editor/RomFile.h src/editor/RomFile.cpp
  src/editor/PaletteRecord.h src/editor/PaletteRecord.cpp
  src/editor/PaletteSearch.h src/editor/PaletteSearch.cpp
  src/editor/OffsetText.h src/editor/OffsetText.cpp)
