# The bookmark bar's and window's fill over listing the bookmark file, and Remove All over one
# write of that file, measured in the same run.
add_executable(zixara_bench_bookmarks bench_bookmarks.cpp)
target_link_libraries(zixara_bench_bookmarks PRIVATE zixara_testsupport benchmark::benchmark)
