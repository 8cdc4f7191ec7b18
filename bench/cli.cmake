# The command line as a whole process finding four colours in a 32 MiB ROM, over cat reading
# the same file to /dev/null, both started and waited for the same way in the same run.
add_executable(zixara_bench_cli bench_cli.cpp)
target_link_libraries(zixara_bench_cli PRIVATE Qt6::Core benchmark::benchmark)
add_dependencies(zixara_bench_cli zixara-cli)
target_compile_definitions(zixara_bench_cli PRIVATE ZIXARA_CLI_PATH="$<TARGET_FILE:zixara-cli>")
