# The recent-ROM list and the folders last used, pure so its suite links the core only.
list(APPEND ZIXARA_CORE_SOURCES
  src/core/recent/RecentFiles.h src/core/recent/RecentFiles.cpp)
