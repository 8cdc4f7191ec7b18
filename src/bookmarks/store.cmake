list(APPEND ZIXARA_CORE_SOURCES
  src/bookmarks/IniFile.h src/bookmarks/IniFile.cpp
  src/bookmarks/modINI.h src/bookmarks/modINI.cpp)
