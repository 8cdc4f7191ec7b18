zixara_test(tst_toolkit app/tst_toolkit.cpp)
