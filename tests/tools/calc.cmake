zixara_test(tst_frmcalc tools/tst_frmcalc.cpp)
