zixara_test(tst_frmtiles tiles/tst_frmtiles.cpp)
