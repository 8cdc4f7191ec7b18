# Pure file access: regular files only, full reads and writes, the safe whole-file write.
list(APPEND ZIXARA_CORE_SOURCES
  src/io/FileIo.h src/io/FileIo.cpp
  src/io/SafeFile.h src/io/SafeFile.cpp)
