# The file dialogs: clsCommonDialog over the FileChooser seam, and the Qt chooser.
list(APPEND ZIXARA_UI_SOURCES
  src/palfiles/FileChooser.h
  src/palfiles/clsCommonDialog.h src/palfiles/clsCommonDialog.cpp
  src/palfiles/QtFileChooser.h src/palfiles/QtFileChooser.cpp)
