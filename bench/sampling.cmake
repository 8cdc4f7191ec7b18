# The eyedropper's tick against its 10 ms interval, over a screen of our own.
add_executable(zixara_bench_sampling bench_sampling.cpp)
target_include_directories(zixara_bench_sampling PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(zixara_bench_sampling PRIVATE zixara_testsupport benchmark::benchmark)
