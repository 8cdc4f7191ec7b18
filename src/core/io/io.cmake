# Pure file access: regular files only, full reads and writes, the safe whole-file write.
list(APPEND ZIXARA_CORE_SOURCES
  src/core/io/FileIo.h src/core/io/FileIo.cpp
  src/core/io/SafeFile.h src/core/io/SafeFile.cpp)
