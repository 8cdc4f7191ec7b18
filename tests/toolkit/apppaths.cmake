zixara_test(tst_apppaths toolkit/tst_apppaths.cpp)
