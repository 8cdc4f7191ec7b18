# Pure ROM code: byte access, the palette layouts, searches and steps, offset text.
list(APPEND ZIXARA_CORE_SOURCES
  src/rom/RomFile.h src/rom/RomFile.cpp
  src/rom/Lz77.h src/rom/Lz77.cpp
  src/rom/PaletteRecord.h src/rom/PaletteRecord.cpp
  src/rom/PaletteReplace.h src/rom/PaletteReplace.cpp
  src/rom/CandidateScan.h src/rom/CandidateScan.cpp
  src/rom/RomStream.h src/rom/RomStream.cpp
  src/rom/PaletteSearch.h src/rom/PaletteSearch.cpp
  src/rom/OffsetText.h src/rom/OffsetText.cpp
  src/rom/StreamScan.h src/rom/StreamScan.cpp)
