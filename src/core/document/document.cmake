# The document behind the main window: pure, with its undo steps.
list(APPEND ZIXARA_CORE_SOURCES
  src/core/document/PaletteDocument.h src/core/document/PaletteDocument.cpp
  src/core/document/PaletteDocument_edit.cpp
  src/core/document/PaletteDocument_history.cpp
  src/core/document/ChangedSnapshot.h)
