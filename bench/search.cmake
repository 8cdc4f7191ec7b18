# Search and step costs against the cost of reading the ROM, measured in the same run.
add_executable(zixara_bench bench_search.cpp)
target_link_libraries(zixara_bench PRIVATE zixara_core benchmark::benchmark)
