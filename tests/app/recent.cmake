zixara_core_test(tst_recentfiles app/tst_recentfiles.cpp)
