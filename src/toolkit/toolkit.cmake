# What every window stands on: the window base and registry, strings, key filters, the message
# box and file dialog seams, the program's paths and resources.
list(APPEND ZIXARA_UI_SOURCES
  src/toolkit/Form.h src/toolkit/Form.cpp
  src/toolkit/FormRegistry.h src/toolkit/FormRegistry.cpp
  src/toolkit/Dialogs.h src/toolkit/Dialogs.cpp
  src/toolkit/KeyFilter.h src/toolkit/KeyFilter.cpp
  src/toolkit/Strings.h src/toolkit/Strings.cpp src/toolkit/StringIds.h
  src/toolkit/QtTranslation.h src/toolkit/QtTranslation.cpp
  src/toolkit/AppPaths.h src/toolkit/AppPaths.cpp
  src/toolkit/ProgramLauncher.h
  src/toolkit/QtProgramLauncher.h src/toolkit/QtProgramLauncher.cpp
  src/toolkit/Resources.h src/toolkit/Resources.cpp
  src/toolkit/FileChooser.h
  src/toolkit/clsCommonDialog.h src/toolkit/clsCommonDialog.cpp
  src/toolkit/QtFileChooser.h src/toolkit/QtFileChooser.cpp
  src/toolkit/FileMessages.h src/toolkit/FileMessages.cpp)
