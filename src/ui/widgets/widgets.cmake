list(APPEND ZIXARA_UI_SOURCES
  src/ui/widgets/Swatch.h src/ui/widgets/Swatch.cpp
  src/ui/widgets/ColorGrid.h src/ui/widgets/ColorGrid.cpp
  src/ui/widgets/PalettePanel.h src/ui/widgets/PalettePanel.cpp
  src/ui/widgets/CommandAction.h src/ui/widgets/CommandAction.cpp
  src/ui/widgets/WrapCheckBox.h src/ui/widgets/WrapCheckBox.cpp)
