list(APPEND ZIXARA_CORE_SOURCES
  src/palfiles/PaletteFormats.h src/palfiles/PaletteFormats.cpp
  src/palfiles/PaletteReaders.cpp
  src/palfiles/IndexedPng.h src/palfiles/IndexedPng.cpp src/palfiles/IndexedPngWriter.cpp
  src/palfiles/PngChunks.h
  src/palfiles/PaletteText.h src/palfiles/PaletteText.cpp
  src/palfiles/PaletteFile.h src/palfiles/PaletteFile.cpp)
