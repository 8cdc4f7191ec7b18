list(APPEND ZIXARA_UI_SOURCES
  src/ui/bookmarks/frmBookmarks.h src/ui/bookmarks/frmBookmarks.cpp
  src/ui/bookmarks/frmBookmarkSearch.h src/ui/bookmarks/frmBookmarkSearch.cpp)
