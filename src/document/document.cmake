# The document behind the main window: pure, with its undo steps.
list(APPEND ZIXARA_CORE_SOURCES
  src/document/PaletteDocument.h src/document/PaletteDocument.cpp
  src/document/PaletteDocument_edit.cpp
  src/document/PaletteDocument_history.cpp
  src/document/ChangedSnapshot.h)
