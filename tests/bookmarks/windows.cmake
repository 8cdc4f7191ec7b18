zixara_test(tst_frmbookmarks bookmarks/tst_frmbookmarks.cpp bookmarks/BookmarkFixture.h)
zixara_test(tst_bookmarkbar bookmarks/tst_bookmarkbar.cpp bookmarks/BookmarkFixture.h)
