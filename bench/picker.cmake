# The picker's renderings against the 55 ms redraw interval of the slider drag.
add_executable(zixara_bench_picker bench_picker.cpp)
target_link_libraries(zixara_bench_picker PRIVATE zixara_core benchmark::benchmark)
