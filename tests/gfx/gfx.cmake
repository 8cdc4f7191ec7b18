zixara_core_test(tst_tilesheet gfx/tst_tilesheet.cpp)
zixara_core_test(tst_tilesource gfx/tst_tilesource.cpp)
