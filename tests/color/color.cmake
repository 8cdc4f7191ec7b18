zixara_core_test(tst_gbacolor color/tst_gbacolor.cpp)
