zixara_test(tst_frmmain_load editor/tst_frmmain_load.cpp)
