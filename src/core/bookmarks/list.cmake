list(APPEND ZIXARA_CORE_SOURCES
  src/core/bookmarks/BookmarkList.h src/core/bookmarks/BookmarkList.cpp)
