zixara_core_test(tst_colourset rom/tst_colourset.cpp)
# The same suite on the code a machine without AVX2 runs.
add_test(NAME tst_colourset_scalar COMMAND tst_colourset)
set_tests_properties(tst_colourset_scalar PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=en_US.UTF-8;LC_ALL=en_US.UTF-8;ZIXARA_SCALAR=1"
  TIMEOUT 300)
