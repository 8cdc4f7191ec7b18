# Pure ROM code: byte access, the palette layouts, searches and steps, offset text.
list(APPEND ZIXARA_CORE_SOURCES
  src/core/rom/RomFile.h src/core/rom/RomFile.cpp
  src/core/rom/Lz77.h src/core/rom/Lz77.cpp
  src/core/rom/PaletteRecord.h src/core/rom/PaletteRecord.cpp
  src/core/rom/PaletteReplace.h src/core/rom/PaletteReplace.cpp
  src/core/rom/CandidateScan.h src/core/rom/CandidateScan.cpp
  src/core/rom/RomStream.h src/core/rom/RomStream.cpp
  src/core/rom/PaletteSearch.h src/core/rom/PaletteSearch.cpp
  src/core/rom/OffsetText.h src/core/rom/OffsetText.cpp
  src/core/rom/StreamScan.h src/core/rom/StreamScan.cpp)
