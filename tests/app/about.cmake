zixara_test(tst_frmabout app/tst_frmabout.cpp)
