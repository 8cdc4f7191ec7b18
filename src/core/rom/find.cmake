# Pure listing searches: every match of the designed search, and palettes holding a set of colours.
list(APPEND ZIXARA_CORE_SOURCES
  src/core/rom/PaletteFind.h src/core/rom/PaletteFind.cpp
  src/core/rom/PieceStream.h src/core/rom/PieceStream.cpp
  src/core/rom/ColourSetSearch.h src/core/rom/ColourSetSearch.cpp
  src/core/rom/ColourSetFilter.h src/core/rom/ColourSetFilter.cpp
  src/core/rom/ColourSetRanking.cpp
  src/core/rom/PictureColours.h src/core/rom/PictureColours.cpp)
