zixara_test(tst_frmtiles tiles/tst_frmtiles.cpp)
# Pictures of the view under a real display (not a test; see the file).
add_executable(tiles_pictures tiles/tiles_pictures.cpp)
target_link_libraries(tiles_pictures PRIVATE zixara_testsupport)
