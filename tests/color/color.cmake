zixara_test(tst_gbacolor color/tst_gbacolor.cpp)
