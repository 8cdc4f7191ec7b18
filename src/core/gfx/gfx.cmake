# Pure tile graphics: tiles decoded into colour indexes, drawn in a palette's colours, the tile
# data read from a ROM raw or as an LZ77 stream, and the search for such streams.
list(APPEND ZIXARA_CORE_SOURCES
  src/core/gfx/TileSheet.h src/core/gfx/TileSheet.cpp
  src/core/gfx/TileSource.h src/core/gfx/TileSource.cpp)
