zixara_test(tst_strings toolkit/tst_strings.cpp)
zixara_test(tst_toolkit toolkit/tst_toolkit.cpp)
