zixara_test(tst_readmeviewer app/tst_readmeviewer.cpp)
