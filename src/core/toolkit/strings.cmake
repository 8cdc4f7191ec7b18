# The string table, the program's paths and the words for what a path turned out to be are
# pure, so the command line shares them; the tables are compiled into the core.
list(APPEND ZIXARA_CORE_SOURCES
  src/core/toolkit/Strings.h src/core/toolkit/Strings.cpp src/core/toolkit/StringIds.h
  src/core/toolkit/AppPaths.h src/core/toolkit/AppPaths.cpp
  src/core/toolkit/FileMessages.h src/core/toolkit/FileMessages.cpp
  src/core/toolkit/ReplaceMessages.h src/core/toolkit/ReplaceMessages.cpp
  resources/strings.qrc)
