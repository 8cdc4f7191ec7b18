zixara_core_test(tst_paletteformats palfiles/tst_paletteformats.cpp)
zixara_core_test(tst_formatrobustness palfiles/tst_formatrobustness.cpp)
zixara_core_test(tst_paletteimport palfiles/tst_paletteimport.cpp)
zixara_core_test(tst_indexedpng palfiles/tst_indexedpng.cpp)
# Thousands of random files through every reader: built with the sanitizers it runs for minutes.
set_tests_properties(tst_formatrobustness PROPERTIES TIMEOUT 900)
