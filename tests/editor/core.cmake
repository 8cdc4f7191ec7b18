zixara_test(tst_romfile editor/tst_romfile.cpp)
zixara_test(tst_paletterecord editor/tst_paletterecord.cpp)
zixara_test(tst_palettesearch editor/tst_palettesearch.cpp)
