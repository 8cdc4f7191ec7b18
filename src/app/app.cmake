list(APPEND ZIXARA_UI_SOURCES
  src/app/Form.h src/app/Form.cpp
  src/app/FormRegistry.h src/app/FormRegistry.cpp
  src/app/Dialogs.h src/app/Dialogs.cpp
  src/app/KeyFilter.h src/app/KeyFilter.cpp
  src/app/Strings.h src/app/Strings.cpp
  src/app/modMain.h src/app/modMain.cpp
  src/app/AppPaths.h src/app/AppPaths.cpp
  src/app/ProgramLauncher.h
  src/app/Resources.h src/app/Resources.cpp)
