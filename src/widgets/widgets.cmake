list(APPEND ZIXARA_UI_SOURCES
  src/widgets/Swatch.h src/widgets/Swatch.cpp
  src/widgets/ColorGrid.h src/widgets/ColorGrid.cpp
  src/widgets/PalettePanel.h src/widgets/PalettePanel.cpp
  src/widgets/CommandAction.h src/widgets/CommandAction.cpp
  src/widgets/WrapCheckBox.h src/widgets/WrapCheckBox.cpp)
