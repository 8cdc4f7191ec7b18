zixara_test(tst_strings app/tst_strings.cpp)
