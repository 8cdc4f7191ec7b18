zixara_test(tst_frmmain_view editor/tst_frmmain_view.cpp)
