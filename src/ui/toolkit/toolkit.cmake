# What every window stands on: the window base and registry, key filters, the message box and
# file dialog seams, resources, and the helpers that name, caption and localise controls.
list(APPEND ZIXARA_UI_SOURCES
  src/ui/toolkit/Form.h src/ui/toolkit/Form.cpp
  src/ui/toolkit/FormRegistry.h src/ui/toolkit/FormRegistry.cpp
  src/ui/toolkit/Dialogs.h src/ui/toolkit/Dialogs.cpp
  src/ui/toolkit/KeyFilter.h src/ui/toolkit/KeyFilter.cpp
  src/ui/toolkit/QtTranslation.h src/ui/toolkit/QtTranslation.cpp
  src/ui/toolkit/ProgramLauncher.h
  src/ui/toolkit/QtProgramLauncher.h src/ui/toolkit/QtProgramLauncher.cpp
  src/ui/toolkit/Resources.h src/ui/toolkit/Resources.cpp
  src/ui/toolkit/FileChooser.h
  src/ui/toolkit/clsCommonDialog.h src/ui/toolkit/clsCommonDialog.cpp
  src/ui/toolkit/QtFileChooser.h src/ui/toolkit/QtFileChooser.cpp
  src/ui/toolkit/modMain.h src/ui/toolkit/modMain.cpp)
