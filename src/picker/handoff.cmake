list(APPEND ZIXARA_CORE_SOURCES
  src/picker/ColorHandOff.h src/picker/ColorHandOff.cpp)
list(APPEND ZIXARA_UI_SOURCES
  src/picker/ColorRequest.h src/picker/frmColorPicker_handoff.cpp)
