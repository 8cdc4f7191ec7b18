zixara_core_test(tst_colourset rom/tst_colourset.cpp)
