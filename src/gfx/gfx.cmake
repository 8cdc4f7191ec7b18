# Pure tile graphics: tiles decoded into colour indexes, drawn in a palette's colours, the tile
# data read from a ROM raw or as an LZ77 stream, and the search for such streams.
list(APPEND ZIXARA_CORE_SOURCES
  src/gfx/TileSheet.h src/gfx/TileSheet.cpp
  src/gfx/TileSource.h src/gfx/TileSource.cpp)
