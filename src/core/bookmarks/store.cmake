list(APPEND ZIXARA_CORE_SOURCES
  src/core/bookmarks/IniFile.h src/core/bookmarks/IniFile.cpp
  src/core/bookmarks/modINI.h src/core/bookmarks/modINI.cpp)
