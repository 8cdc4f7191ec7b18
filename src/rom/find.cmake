# Pure listing searches: every match of the designed search, and palettes holding a set of colours.
list(APPEND ZIXARA_CORE_SOURCES
  src/rom/PaletteFind.h src/rom/PaletteFind.cpp
  src/rom/PieceStream.h src/rom/PieceStream.cpp
  src/rom/ColourSetSearch.h src/rom/ColourSetSearch.cpp
  src/rom/PictureColours.h src/rom/PictureColours.cpp)
