zixara_core_test(tst_gradient tools/tst_gradient.cpp)
zixara_test(tst_frmgradient tools/tst_frmgradient.cpp)
