# The recent-ROM list and the folders last used, pure so its suite links the core only.
list(APPEND ZIXARA_CORE_SOURCES
  src/app/RecentFiles.h src/app/RecentFiles.cpp)
