zixara_test(tst_frmmain_open editor/tst_frmmain_open.cpp)
