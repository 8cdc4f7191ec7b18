# The tile view's settings file.
list(APPEND ZIXARA_CORE_SOURCES
  src/core/tiles/TileViewSettings.h src/core/tiles/TileViewSettings.cpp)
