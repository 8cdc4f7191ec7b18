# Find All's results window and the picture window.
list(APPEND ZIXARA_UI_SOURCES
  src/find/SearchTask.h src/find/SearchTask.cpp
  src/find/frmFindResults.h src/find/frmFindResults.cpp
  src/find/PictureCanvas.h src/find/PictureCanvas.cpp
  src/find/frmPictureFind.h src/find/frmPictureFind.cpp)
