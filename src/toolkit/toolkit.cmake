# What every window stands on: the window base and registry, strings, key filters, the message
# box and file dialog seams, the program's paths and resources.
list(APPEND ZIXARA_UI_SOURCES
  src/toolkit/Form.h src/toolkit/Form.cpp
  src/toolkit/FormRegistry.h src/toolkit/FormRegistry.cpp
  src/toolkit/Dialogs.h src/toolkit/Dialogs.cpp
  src/toolkit/KeyFilter.h src/toolkit/KeyFilter.cpp
  src/toolkit/QtTranslation.h src/toolkit/QtTranslation.cpp
  src/toolkit/ProgramLauncher.h
  src/toolkit/QtProgramLauncher.h src/toolkit/QtProgramLauncher.cpp
  src/toolkit/Resources.h src/toolkit/Resources.cpp
  src/toolkit/FileChooser.h
  src/toolkit/clsCommonDialog.h src/toolkit/clsCommonDialog.cpp
  src/toolkit/QtFileChooser.h src/toolkit/QtFileChooser.cpp)
# The string table, the program's paths and the words for what a path turned out to be are
# pure, so the command line shares them; the tables are compiled into the core.
list(APPEND ZIXARA_CORE_SOURCES
  src/toolkit/Strings.h src/toolkit/Strings.cpp src/toolkit/StringIds.h
  src/toolkit/AppPaths.h src/toolkit/AppPaths.cpp
  src/toolkit/FileMessages.h src/toolkit/FileMessages.cpp
  src/toolkit/ReplaceMessages.h src/toolkit/ReplaceMessages.cpp
  resources/strings.qrc)
