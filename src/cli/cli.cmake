# The command line: the pure core and nothing of the windows. Its parts are a library of their
# own, so the parser and the output are tested without running the program.
set(ZIXARA_CLI_SOURCES
  src/cli/CliArguments.h src/cli/CliArguments.cpp
  src/cli/CliOutput.h src/cli/CliOutput.cpp
  src/cli/CliPack.h src/cli/CliPack.cpp
  src/cli/CliCommands.h src/cli/CliProgram.cpp src/cli/CliShared.cpp
  src/cli/CliReading.cpp src/cli/CliWriting.cpp)
