# The tile view: its settings file (pure) and the window with its drawing surface.
list(APPEND ZIXARA_CORE_SOURCES
  src/tiles/TileViewSettings.h src/tiles/TileViewSettings.cpp)
list(APPEND ZIXARA_UI_SOURCES
  src/tiles/TileCanvas.h src/tiles/TileCanvas.cpp
  src/tiles/frmTiles.h src/tiles/frmTiles.cpp)
