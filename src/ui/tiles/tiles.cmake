# The tile view window and its drawing surface; its settings file is in the core.
list(APPEND ZIXARA_UI_SOURCES
  src/ui/tiles/TileCanvas.h src/ui/tiles/TileCanvas.cpp
  src/ui/tiles/frmTiles.h src/ui/tiles/frmTiles.cpp)
