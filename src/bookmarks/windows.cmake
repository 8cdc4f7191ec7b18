list(APPEND ZIXARA_CORE_SOURCES
  src/bookmarks/BookmarkList.h src/bookmarks/BookmarkList.cpp)
list(APPEND ZIXARA_UI_SOURCES
  src/bookmarks/frmBookmarks.h src/bookmarks/frmBookmarks.cpp
  src/bookmarks/frmBookmarkSearch.h src/bookmarks/frmBookmarkSearch.cpp)
