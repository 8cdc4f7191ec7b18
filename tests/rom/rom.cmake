zixara_core_test(tst_romfile rom/tst_romfile.cpp)
zixara_core_test(tst_paletterecord rom/tst_paletterecord.cpp)
zixara_core_test(tst_palettesearch rom/tst_palettesearch.cpp)
zixara_core_test(tst_offsettext rom/tst_offsettext.cpp)
