zixara_test(tst_findwindows find/tst_findwindows.cpp)
