zixara_core_test(tst_colortext color/tst_colortext.cpp)
