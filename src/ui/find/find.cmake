# Find All's results window and the picture window.
list(APPEND ZIXARA_UI_SOURCES
  src/ui/find/SearchTask.h src/ui/find/SearchTask.cpp
  src/ui/find/frmFindResults.h src/ui/find/frmFindResults.cpp
  src/ui/find/PictureCanvas.h src/ui/find/PictureCanvas.cpp
  src/ui/find/frmPictureFind.h src/ui/find/frmPictureFind.cpp)
