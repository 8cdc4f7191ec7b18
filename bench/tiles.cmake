# The tile view's drawing against the 55 ms redraw interval.
add_executable(zixara_bench_tiles bench_tiles.cpp)
target_link_libraries(zixara_bench_tiles PRIVATE zixara_core benchmark::benchmark)
