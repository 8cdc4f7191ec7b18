list(APPEND ZIXARA_CORE_SOURCES
  src/core/palfiles/PaletteFormats.h src/core/palfiles/PaletteFormats.cpp
  src/core/palfiles/PaletteReaders.cpp
  src/core/palfiles/IndexedPng.h src/core/palfiles/IndexedPng.cpp src/core/palfiles/IndexedPngWriter.cpp
  src/core/palfiles/PngChunks.h
  src/core/palfiles/PaletteText.h src/core/palfiles/PaletteText.cpp
  src/core/palfiles/PaletteFile.h src/core/palfiles/PaletteFile.cpp)
