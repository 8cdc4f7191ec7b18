zixara_core_test(tst_safefile io/tst_safefile.cpp)
