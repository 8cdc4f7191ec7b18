# Help > Readme and the program's own window for it, where the desktop cannot open the file.
list(APPEND ZIXARA_UI_SOURCES
  src/ui/readme/ReadmeViewer.h src/ui/readme/ReadmeViewer.cpp)
